#pragma once

#include <QHash>

#include <optional>

namespace kelvory::server {

class Database;

// When each person last loaded the things shared with them, kept in memory so that a load never
// writes; upkeep stores them a little later in one write.
class ShareSightings
{
public:
    void note(qint64 userId, qint64 msecs) { m_pending.insert(userId, msecs); }
    // The noted moment not yet stored, if any.
    std::optional<qint64> pending(qint64 userId) const;
    // Stores the noted moments on the person's shares in use. Run it inside a write transaction;
    // call forget() once it has committed.
    void store(const Database &db) const;
    void forget() { m_pending.clear(); }

private:
    QHash<qint64, qint64> m_pending;
};

} // namespace kelvory::server
