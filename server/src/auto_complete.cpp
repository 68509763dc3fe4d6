/*
 * Marks open auto-complete tasks as completed in one UPDATE once their due date, or due date and
 * time, is at or before the current wall-clock moment in the given zone.
 */
#include "auto_complete.h"

#include "database.h"

namespace kelvory::server {

void completeDueTasks(const Database &db, const QTimeZone &zone, const QDateTime &now)
{
    const QDateTime wallClock = now.toTimeZone(zone);
    const QString today = wallClock.date().toString(Qt::ISODate);
    // A task without a due time completes only once its date is before today; one due today
    // completes once its time is at or before now.
    db.run(QStringLiteral("UPDATE todos SET completed = TRUE WHERE auto_complete AND NOT completed"
                          " AND due_date IS NOT NULL"
                          " AND (due_date < ? OR (due_date = ? AND due_time IS NOT NULL AND due_time <= ?))"),
        { today, today, wallClock.time().toString(QStringLiteral("HH:mm:ss")) });
}

} // namespace kelvory::server
