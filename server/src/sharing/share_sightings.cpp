/*
 * Reads and stores the last-seen moments that ShareSightings keeps in memory, keyed by user id.
 */
#include "sharing/share_sightings.h"

#include "storage/database.h"

namespace kelvory::server {

std::optional<qint64> ShareSightings::pending(qint64 userId) const
{
    const auto it = m_pending.constFind(userId);
    return it == m_pending.constEnd() ? std::nullopt : std::optional(*it);
}

void ShareSightings::store(const Database &db) const
{
    // Each noted moment is written to every accepted share of that person; waiting and invited
    // shares are not touched.
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it)
        db.run(QStringLiteral("UPDATE shares SET last_seen_at = ? WHERE user_id = ? AND status = 'accepted'"),
            { it.value(), it.key() });
}

} // namespace kelvory::server
