/*
 * Wraps one VEVENT of a stored VCALENDAR and keeps the calendar alive through m_calendar, since
 * m_event points into it. The constructor reads DTSTART, the length from DTEND or DURATION, the
 * EXDATEs and the RDATEs once. lastEnd and occurrencesOn turn starts into ends through endSeconds,
 * and both walk each RRULE with walkRule. occurrencesOn then filters the starts by range and
 * exclusion, sorts them, merges equal starts and caps the count.
 */
#include "calendar/ical_event.h"

#include "calendar/ical_recurrence.h"

#include <algorithm>
#include <limits>

namespace kelvory::server {

namespace {

// A null pointer becomes no value rather than an empty string.
std::optional<QString> optionalText(const char *text)
{
    if (text == nullptr)
        return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace

IcalEvent::IcalEvent(IcalComponentPtr calendar, icalcomponent *event, const QTimeZone &localZone) :
    m_calendar(std::move(calendar)), m_event(event), m_zone(localZone)
{
    icalproperty *start = icalcomponent_get_first_property(m_event, ICAL_DTSTART_PROPERTY);
    m_start = zonedTime(m_calendar.get(), start);
    if (icalproperty *end = icalcomponent_get_first_property(m_event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype endTime = zonedTime(m_calendar.get(), end);
        // An all-day length counts days between the field dates, so a DTSTART on day 1 with DTEND
        // on day 3 gives 2. A timed length is the UTC difference in seconds, so a clock change in
        // between is counted.
        m_length
            = allDay() ? fieldDate(m_start).daysTo(fieldDate(endTime)) : utcSeconds(endTime, m_zone) - firstStart();
    } else if (icalproperty *duration = icalcomponent_get_first_property(m_event, ICAL_DURATION_PROPERTY)) {
        const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        // For all-day events the DURATION is cut to whole days, so P1DT12H (129600 s) becomes 1
        // day.
        m_length = allDay() ? seconds / secondsPerDay : seconds;
    }
    // An all-day event covers at least its first day; a timed one never ends before it starts.
    m_length = std::max<qint64>(m_length, allDay() ? 1 : 0);
    for (icalproperty *exdate = icalcomponent_get_first_property(m_event, ICAL_EXDATE_PROPERTY); exdate != nullptr;
         exdate = icalcomponent_get_next_property(m_event, ICAL_EXDATE_PROPERTY)) {
        m_exclusions.push_back(zonedTime(m_calendar.get(), exdate));
    }
    // RDATEs add starts: a date or date-time, or a period with its own end or length.
    for (icalproperty *rdate = icalcomponent_get_first_property(m_event, ICAL_RDATE_PROPERTY); rdate != nullptr;
         rdate = icalcomponent_get_next_property(m_event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
        // A plain date or date-time RDATE has a null period. An invalid or null time in it is
        // skipped rather than added as a start.
        if (icalperiodtype_is_null_period(value.period)) {
            if (icaltime_is_valid_time(value.time) && !icaltime_is_null_time(value.time))
                m_extraStarts.push_back({ withZoneOf(m_calendar.get(), rdate, value.time), std::nullopt });
            continue;
        }
        const icaltimetype start = withZoneOf(m_calendar.get(), rdate, value.period.start);
        // A period without an end uses its duration, so 10:00 with PT2H ends at 12:00. That end
        // replaces the event's own length for this start.
        const icaltimetype end = icaltime_is_null_time(value.period.end)
            ? icaltime_add(start, value.period.duration)
            : withZoneOf(m_calendar.get(), rdate, value.period.end);
        m_extraStarts.push_back({ start, end });
    }
}

std::optional<IcalEvent> IcalEvent::fromCalendar(IcalComponentPtr calendar, const QTimeZone &localZone)
{
    if (!calendar)
        return std::nullopt;
    icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    if (event == nullptr)
        return std::nullopt;
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (start == nullptr || !icaltime_is_valid_time(icalproperty_get_dtstart(start)))
        return std::nullopt;
    return IcalEvent(std::move(calendar), event, localZone);
}

std::optional<IcalEvent> IcalEvent::fromText(const QByteArray &text, const QTimeZone &localZone)
{
    return fromCalendar(IcalComponentPtr(icalparser_parse_string(text.constData())), localZone);
}

QByteArray IcalEvent::identity() const
{
    // Without a UID the event's own text names it.
    QByteArray result = icalcomponent_get_uid(m_event);
    if (result.isEmpty())
        result = icalText(m_event);
    // Appending the RECURRENCE-ID keeps an overridden occurrence apart from the master event that
    // shares its UID.
    if (icalproperty *recurrenceId = icalcomponent_get_first_property(m_event, ICAL_RECURRENCEID_PROPERTY))
        result += '\n' + QByteArray(icaltime_as_ical_string(icalproperty_get_recurrenceid(recurrenceId)));
    return result;
}

std::optional<QString> IcalEvent::summary() const
{
    return optionalText(icalcomponent_get_summary(m_event));
}

std::optional<QString> IcalEvent::location() const
{
    return optionalText(icalcomponent_get_location(m_event));
}

std::vector<icalrecurrencetype> IcalEvent::rules() const
{
    std::vector<icalrecurrencetype> result;
    for (icalproperty *rule = icalcomponent_get_first_property(m_event, ICAL_RRULE_PROPERTY); rule != nullptr;
         rule = icalcomponent_get_next_property(m_event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        if (recurrence.freq != ICAL_NO_RECURRENCE)
            result.push_back(recurrence);
    }
    return result;
}

qint64 IcalEvent::endSeconds(const icaltimetype &start) const
{
    // All-day ends are the local midnight m_length days after the start's date. A one-day event
    // therefore ends at the midnight that starts the next day, whatever clock change lies between.
    if (allDay())
        return midnightIn(fieldDate(start).addDays(m_length), m_zone);
    return utcSeconds(start, m_zone) + m_length;
}

EventOccurrence IcalEvent::occurrence(const icaltimetype &start, qint64 endSeconds) const
{
    if (allDay()) {
        const QDate first = fieldDate(start);
        return { QDateTime(first, QTime(0, 0), m_zone), QDateTime(first.addDays(m_length), QTime(0, 0), m_zone) };
    }
    return { QDateTime::fromSecsSinceEpoch(utcSeconds(start, m_zone), Qt::UTC),
        QDateTime::fromSecsSinceEpoch(endSeconds, Qt::UTC) };
}

bool IcalEvent::isExcluded(const icaltimetype &start) const
{
    return std::any_of(m_exclusions.begin(), m_exclusions.end(), [&](const icaltimetype &exclusion) {
        // A date excludes every occurrence on that day of the event's own calendar.
        if (icaltime_is_date(exclusion) || allDay())
            return fieldDate(exclusion) == fieldDate(start);
        // Timed exclusions match on the instant, so an EXDATE written in another zone still
        // removes a start that names the same moment.
        return utcSeconds(exclusion, m_zone) == utcSeconds(start, m_zone);
    });
}

std::optional<qint64> IcalEvent::lastEnd() const
{
    qint64 last = endSeconds(m_start);
    for (const ExtraStart &extra : m_extraStarts)
        last = std::max(last, extra.end ? utcSeconds(*extra.end, m_zone) : endSeconds(extra.start));
    for (const icalrecurrencetype &rule : rules()) {
        // UNTIL is taken as the rule's last start, so its end comes without walking the rule.
        if (!icaltime_is_null_time(rule.until)) {
            last = std::max(last, endSeconds(rule.until));
            continue;
        }
        // A rule with neither UNTIL nor COUNT never ends, so there is no last end.
        if (rule.count <= 0)
            return std::nullopt;
        // A COUNT rule is walked from the first start with no upper bound, and each start pushes
        // `last` further. The visitor never stops the walk, so it ends only by COUNT or by the
        // step limit.
        const WalkEnd end = walkRule(
            rule, m_start, m_zone, firstStart(), std::numeric_limits<qint64>::max(), [&](const icaltimetype &start) {
                last = std::max(last, endSeconds(start));
                return true;
            });
        // Too long to walk: kept as if it went on forever.
        if (end == WalkEnd::OutOfSteps)
            return std::nullopt;
    }
    return last;
}

Occurrences IcalEvent::occurrencesOn(QDate first, QDate last, std::size_t limit) const
{
    const qint64 rangeStart = midnightIn(first, m_zone);
    const qint64 rangeEnd = midnightIn(last.addDays(1), m_zone);
    Occurrences result;
    const auto consider = [&](const icaltimetype &start, qint64 ends) {
        const qint64 begins = utcSeconds(start, m_zone);
        // An event without length counts on the day of its start.
        const bool overlaps = begins < rangeEnd && (ends > rangeStart || (begins == ends && begins >= rangeStart));
        if (overlaps && !isExcluded(start))
            result.list.push_back(occurrence(start, ends));
    };

    // DTSTART is always the first occurrence, whether or not a rule gives it again.
    consider(m_start, endSeconds(m_start));
    for (const ExtraStart &extra : m_extraStarts)
        consider(extra.start, extra.end ? utcSeconds(*extra.end, m_zone) : endSeconds(extra.start));
    // Occurrences that start this long before the range may still reach into it (with room for
    // clock changes and for dates read in the zone).
    const qint64 reach = allDay() ? (m_length + 1) * secondsPerDay : m_length + 3 * 60 * 60;
    for (const icalrecurrencetype &rule : rules()) {
        std::size_t taken = 0;
        const WalkEnd end
            = walkRule(rule, m_start, m_zone, rangeStart - reach, rangeEnd, [&](const icaltimetype &start) {
                  const std::size_t before = result.list.size();
                  consider(start, endSeconds(start));
                  taken += result.list.size() - before;
                  // `taken` counts only what this rule added inside the range. Stopping once it
                  // reaches limit + 1 keeps one extra occurrence, which lets the walk end as
                  // Stopped and the result be marked cut.
                  return taken <= limit;
              });
        // Stopped and OutOfSteps both mean later starts of this rule were not looked at.
        result.cut = result.cut || end != WalkEnd::Done;
    }
    const auto byStart = [](const EventOccurrence &a, const EventOccurrence &b) { return a.startsAt < b.startsAt; };
    std::sort(result.list.begin(), result.list.end(), byStart);
    // Two rules, or a rule and an RDATE, may name the same start; it is one occurrence.
    result.list.erase(std::unique(result.list.begin(), result.list.end(),
                          [](const EventOccurrence &a, const EventOccurrence &b) { return a.startsAt == b.startsAt; }),
        result.list.end());
    // The cap applies to all sources together. With a limit of 3 and two rules adding two distinct
    // starts each, four remain, and the last is dropped.
    if (result.list.size() > limit) {
        result.list.resize(limit);
        result.cut = true;
    }
    return result;
}

} // namespace kelvory::server
