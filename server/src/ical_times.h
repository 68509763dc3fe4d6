#pragma once

#include <QDate>

#include <libical/ical.h>

namespace kelvory::server {

// The date or date-time value of `property` with its TZID resolved: a VTIMEZONE of `calendar`
// first, else a known zone of that name. A zone that neither knows leaves the time floating.
icaltimetype zonedTime(icalcomponent *calendar, icalproperty *property);

// The instant as seconds since the epoch in UTC. UTC and zoned times convert exactly; floating
// times and dates (their midnight) are read in the service's local time.
qint64 utcSeconds(const icaltimetype &time);

// The instant `seconds` as a time of the same kind as `like`: a date, a time in `like`'s zone, or
// a floating time in the service's local time.
icaltimetype timeLike(qint64 seconds, const icaltimetype &like);

// The calendar date the time's own fields name (no zone conversion).
QDate fieldDate(const icaltimetype &time);

} // namespace kelvory::server
