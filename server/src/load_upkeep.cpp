/*
 * Completes due auto-completing tasks in the configured time zone, then stamps the caller's
 * accepted shares with `now` in epoch milliseconds.
 */
#include "load_upkeep.h"

#include "auto_complete.h"
#include "database.h"
#include "task_data_context.h"

namespace kelvory::server {

void upkeepOnLoad(const TaskDataContext &context, qint64 userId, const QDateTime &now)
{
    completeDueTasks(context.db, context.options.timeZone, now);
    context.db.run(QStringLiteral("UPDATE shares SET last_seen_at = ? WHERE user_id = ? AND status = 'accepted'"),
        { now.toMSecsSinceEpoch(), userId });
}

} // namespace kelvory::server
