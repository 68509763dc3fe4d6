/*
 * Treats an open auto-completing task as done once its stored due date and time are at or before
 * the service's wall clock in its zone. The builders append their bound values to the caller's
 * list, so that list must already hold the values of every earlier placeholder.
 */
#include "tasks/auto_complete.h"

#include "storage/database.h"

namespace kelvory::server {

WallClock wallClockAt(const QTimeZone &zone, const QDateTime &now)
{
    const QDateTime wallClock = now.toTimeZone(zone);
    // Fixed-width ISO text sorts the same way as time, so the SQL compares the stored text
    // directly: "09:05:00" < "17:30:00".
    return { wallClock.date().toString(Qt::ISODate), wallClock.time().toString(QStringLiteral("HH:mm:ss")) };
}

QString deadlinePassedSql(const QString &alias, const WallClock &clock, QVariantList &values)
{
    // These are in placeholder order: date for "<", date for "=", time for "<=". A task due today
    // with no time never matches, so it passes only when the day ends.
    values << clock.today << clock.today << clock.timeOfDay;
    return QStringLiteral("(%1.auto_complete AND NOT %1.completed AND %1.due_date IS NOT NULL"
                          " AND (%1.due_date < ? OR (%1.due_date = ? AND %1.due_time IS NOT NULL"
                          " AND %1.due_time <= ?)))")
        .arg(alias);
}

QString completedSql(const QString &alias, const WallClock &clock, QVariantList &values)
{
    return QStringLiteral("(%1.completed OR %2)").arg(alias, deadlinePassedSql(alias, clock, values));
}

void completeDueTasks(const Database &db, const QTimeZone &zone, const QDateTime &now)
{
    QVariantList values;
    const QString due = deadlinePassedSql(QStringLiteral("todos"), wallClockAt(zone, now), values);
    db.run(QStringLiteral("UPDATE todos SET completed = TRUE WHERE %1").arg(due), values);
}

} // namespace kelvory::server
