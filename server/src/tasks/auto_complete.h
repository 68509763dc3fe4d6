#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariantList>

namespace kelvory::server {

class Database;

// The service's wall clock in its zone, as the due dates and times are stored (YYYY-MM-DD, HH:MM:SS).
struct WallClock
{
    QString today;
    QString timeOfDay;
};

WallClock wallClockAt(const QTimeZone &zone, const QDateTime &now);

// The SQL condition "task `alias` is open, completes itself and its deadline has passed": the due
// date at the due time, or the end of the due day when it has no time. Binds `clock` into `values`
// (three values, in the order of the condition's placeholders).
QString deadlinePassedSql(const QString &alias, const WallClock &clock, QVariantList &values);

// Whether task `alias` reads as completed: stored so, or completing itself and past its deadline.
// Reads show this without writing; upkeep stores it later. Binds like deadlinePassedSql.
QString completedSql(const QString &alias, const WallClock &clock, QVariantList &values);

// Stores every open auto-completing task whose deadline has passed at `now` as completed. Run it
// inside a write transaction.
void completeDueTasks(const Database &db, const QTimeZone &zone, const QDateTime &now);

} // namespace kelvory::server
