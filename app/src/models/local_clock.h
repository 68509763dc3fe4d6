#pragma once

#include <QDate>
#include <QDateTime>

// Conversions between instants and local wall-clock time that stay cheap over thousands of
// tasks. Wall-clock time is counted in milliseconds from 1970-01-01 00:00 on the local clock,
// so whole-day steps are plain arithmetic; instants are milliseconds since the epoch (UTC).
// The answers equal those of QDateTime in local time: the offset of each day is asked of
// QDateTime once and kept, and a day on which the clock changes is always asked of QDateTime.
namespace localclock {

constexpr qint64 msPerMinute = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * msPerMinute;

// Julian day of 1970-01-01.
constexpr qint64 epochJulianDay = 2440588;

constexpr qint64 floorDiv(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// Wall-clock time of local midnight at the start of the day.
constexpr qint64 wallOfDay(QDate day)
{
    return (day.toJulianDay() - epochJulianDay) * msPerDay;
}

constexpr qint64 julianDayOfWall(qint64 wallMs)
{
    return floorDiv(wallMs, msPerDay) + epochJulianDay;
}

// Minute of the day of a wall-clock time (0 to 1439); seconds are dropped.
constexpr int minuteOfDayOfWall(qint64 wallMs)
{
    return int((wallMs - floorDiv(wallMs, msPerDay) * msPerDay) / msPerMinute);
}

// The instant of a wall-clock time. A time that the clock skipped (the gap of a change) moves
// forward by the length of the gap, as localDateTime does.
qint64 instantOfWall(qint64 wallMs);

// The wall-clock time of an instant.
qint64 wallOfInstant(qint64 instantMs);

// The instant of a date-time, whether local, UTC or offset; local ones go through the day cache.
qint64 instantOf(const QDateTime &moment);

} // namespace localclock
