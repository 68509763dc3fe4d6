/*
 * Converts libical times between zones, UTC seconds and Qt dates. Floating times and dates are
 * read in the service's local time.
 */
#include "ical_times.h"

#include <QDateTime>
#include <QTime>

namespace kelvory::server {

namespace {

const icaltimezone *zoneFor(icalcomponent *calendar, const char *tzid)
{
    // A VTIMEZONE in the calendar wins over libical's built-in zones. The lookup by TZID is tried
    // before the lookup by zone name.
    if (icaltimezone *zone = icalcomponent_get_timezone(calendar, tzid))
        return zone;
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone_from_tzid(tzid))
        return zone;
    return icaltimezone_get_builtin_timezone(tzid);
}

QDateTime localDateTime(const icaltimetype &time)
{
    return QDateTime(fieldDate(time), QTime(time.hour, time.minute, time.second), Qt::LocalTime);
}

} // namespace

icaltimetype zonedTime(icalcomponent *calendar, icalproperty *property)
{
    icaltimetype time = icalvalue_get_datetime(icalproperty_get_value(property));
    // UTC times and dates are returned unchanged, so a TZID parameter on them is ignored.
    if (icaltime_is_utc(time) || icaltime_is_date(time))
        return time;
    if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        if (const icaltimezone *zone = zoneFor(calendar, icalparameter_get_tzid(tzid)))
            time.zone = zone;
    }
    return time;
}

qint64 utcSeconds(const icaltimetype &time)
{
    if (icaltime_is_date(time))
        return QDateTime(fieldDate(time), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    if (time.zone == nullptr)
        return localDateTime(time).toSecsSinceEpoch();
    return static_cast<qint64>(icaltime_as_timet(icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone())));
}

icaltimetype timeLike(qint64 seconds, const icaltimetype &like)
{
    // A zoned time is rebuilt in the same zone. A date or floating time is rebuilt from the local
    // calendar fields instead, and a date keeps only year, month and day.
    if (like.zone != nullptr && !icaltime_is_date(like))
        return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, like.zone);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    icaltimetype time = icaltime_is_date(like) ? icaltime_null_date() : icaltime_null_time();
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    if (!icaltime_is_date(like)) {
        time.hour = local.time().hour();
        time.minute = local.time().minute();
        time.second = local.time().second();
    }
    return time;
}

QDate fieldDate(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

} // namespace kelvory::server
