#pragma once

#include <QDate>
#include <QTimeZone>

#include <libical/ical.h>

namespace kelvory::server {

// A day without a clock change.
inline constexpr qint64 secondsPerDay = 24 * 60 * 60;

// The date or date-time value of `property` with its TZID resolved: a VTIMEZONE of `calendar`
// first, else a known zone of that name. A zone that neither knows leaves the time floating.
icaltimetype zonedTime(icalcomponent *calendar, icalproperty *property);
// `time` with the zone that the TZID of `property` names, as zonedTime() resolves it.
icaltimetype withZoneOf(icalcomponent *calendar, icalproperty *property, icaltimetype time);

// The instant as seconds since the epoch in UTC. UTC times convert exactly; zoned times, floating
// times and dates (their midnight; the last two read in `localZone`) as RFC 5545 reads a local time:
// one that falls in a gap takes the offset from before the gap, one that occurs twice its first
// occurrence.
qint64 utcSeconds(const icaltimetype &time, const QTimeZone &localZone);

// The UTC seconds of midnight that starts `day` in `zone`, read as utcSeconds() reads local times.
qint64 midnightIn(QDate day, const QTimeZone &zone);

// `time` moved by `seconds` on its own clock (its fields), keeping its zone and kind.
icaltimetype shiftedFields(icaltimetype time, qint64 seconds);

// The calendar date the time's own fields name (no zone conversion).
QDate fieldDate(const icaltimetype &time);

} // namespace kelvory::server
