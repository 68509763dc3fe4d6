#include "calendar/ical_times.h"

#include <QDateTime>
#include <QTime>

namespace kelvory::server {

namespace {

const icaltimezone *zoneFor(icalcomponent *calendar, const char *tzid)
{
    if (icaltimezone *zone = icalcomponent_get_timezone(calendar, tzid))
        return zone;
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone_from_tzid(tzid))
        return zone;
    return icaltimezone_get_builtin_timezone(tzid);
}

// The time's fields read as if they were UTC: the seconds of its wall clock.
qint64 wallSeconds(const icaltimetype &time)
{
    const QTime clock = icaltime_is_date(time) ? QTime(0, 0) : QTime(time.hour, time.minute, time.second);
    return QDateTime(fieldDate(time), clock, Qt::UTC).toSecsSinceEpoch();
}

// The instant a wall-clock time names in a zone whose offset at each UTC instant `offsetAt` gives
// (RFC 5545, 3.3.5). Zone transitions are taken to be more than a day apart.
template<typename OffsetAt> qint64 utcFromWall(qint64 wall, OffsetAt offsetAt)
{
    const int before = offsetAt(wall - secondsPerDay);
    const int after = offsetAt(wall + secondsPerDay);
    // Of the readings that the zone confirms, the earliest: a repeated time's first occurrence.
    const qint64 early = wall - std::max(before, after);
    const qint64 late = wall - std::min(before, after);
    if (offsetAt(early) == wall - early)
        return early;
    if (offsetAt(late) == wall - late)
        return late;
    // A time in a gap: the offset from before the gap.
    return wall - before;
}

int offsetInZone(const icaltimezone *zone, qint64 utc)
{
    icaltimetype time = icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0, icaltimezone_get_utc_timezone());
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(const_cast<icaltimezone *>(zone), &time, &daylight);
}

int offsetInZone(const QTimeZone &zone, qint64 utc)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC));
}

} // namespace

icaltimetype withZoneOf(icalcomponent *calendar, icalproperty *property, icaltimetype time)
{
    if (icaltime_is_utc(time) || icaltime_is_date(time))
        return time;
    if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        if (const icaltimezone *zone = zoneFor(calendar, icalparameter_get_tzid(tzid)))
            time.zone = zone;
    }
    return time;
}

icaltimetype zonedTime(icalcomponent *calendar, icalproperty *property)
{
    return withZoneOf(calendar, property, icalvalue_get_datetime(icalproperty_get_value(property)));
}

qint64 utcSeconds(const icaltimetype &time, const QTimeZone &localZone)
{
    const qint64 wall = wallSeconds(time);
    if (icaltime_is_utc(time) && !icaltime_is_date(time))
        return wall;
    if (time.zone == nullptr || icaltime_is_date(time))
        return utcFromWall(wall, [&localZone](qint64 utc) { return offsetInZone(localZone, utc); });
    return utcFromWall(wall, [zone = time.zone](qint64 utc) { return offsetInZone(zone, utc); });
}

qint64 midnightIn(QDate day, const QTimeZone &zone)
{
    return utcFromWall(QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch(),
        [&zone](qint64 utc) { return offsetInZone(zone, utc); });
}

icaltimetype shiftedFields(icaltimetype time, qint64 seconds)
{
    const QDateTime moved = QDateTime::fromSecsSinceEpoch(wallSeconds(time) + seconds, Qt::UTC);
    time.year = moved.date().year();
    time.month = moved.date().month();
    time.day = moved.date().day();
    if (!icaltime_is_date(time)) {
        time.hour = moved.time().hour();
        time.minute = moved.time().minute();
        time.second = moved.time().second();
    }
    return time;
}

QDate fieldDate(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

} // namespace kelvory::server
