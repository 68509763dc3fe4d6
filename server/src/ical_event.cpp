/*
 * Wraps one libical VEVENT and the calendar that owns it. The constructor resolves DTSTART's zone,
 * derives the length from DTEND or DURATION, and collects the EXDATEs. lastEnd and occurrencesOn
 * then expand the RRULEs with libical iterators, capped by maxSteps, and test each start against
 * the exclusions.
 */
#include "ical_event.h"

#include <algorithm>

namespace kelvory::server {

namespace {

// Recurrence steps walked per event and request, so that a rule with a tiny interval over a long
// range cannot hold the service up.
constexpr int maxSteps = 20000;
constexpr qint64 secondsPerDay = 24 * 60 * 60;

QDateTime localMidnight(QDate day)
{
    // All-day boundaries are midnights in the service's local time, not in any zone named by the
    // event.
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

std::optional<QString> optionalText(const char *text)
{
    // A null pointer means the property is absent, which callers can tell apart from an empty
    // value.
    if (text == nullptr)
        return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace

// fromCalendar has already checked that the event has a valid DTSTART, so m_start is always set
// from a real property.
IcalEvent::IcalEvent(IcalComponentPtr calendar, icalcomponent *event) : m_calendar(std::move(calendar)), m_event(event)
{
    icalproperty *start = icalcomponent_get_first_property(m_event, ICAL_DTSTART_PROPERTY);
    m_start = zonedTime(m_calendar.get(), start);
    if (icalproperty *end = icalcomponent_get_first_property(m_event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype endTime = zonedTime(m_calendar.get(), end);
        // For an all-day event the length counts the days between the two field dates, so 20250310
        // to 20250312 gives 2. For a timed event it is end seconds minus start seconds.
        m_length = allDay() ? fieldDate(m_start).daysTo(fieldDate(endTime)) : utcSeconds(endTime) - firstStart();
    } else if (icalproperty *duration = icalcomponent_get_first_property(m_event, ICAL_DURATION_PROPERTY)) {
        const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        // DURATION is read as seconds. An all-day event turns it into whole days by truncating, so
        // P1D gives 86400 seconds and a length of 1.
        m_length = allDay() ? seconds / secondsPerDay : seconds;
    }
    // An all-day event covers at least its first day; a timed one never ends before it starts.
    m_length = std::max<qint64>(m_length, allDay() ? 1 : 0);
    for (icalproperty *exdate = icalcomponent_get_first_property(m_event, ICAL_EXDATE_PROPERTY); exdate != nullptr;
         exdate = icalcomponent_get_next_property(m_event, ICAL_EXDATE_PROPERTY)) {
        // Every EXDATE property is kept with its zone resolved, ready for comparison in
        // isExcluded.
        m_exclusions.push_back(zonedTime(m_calendar.get(), exdate));
    }
}

std::optional<IcalEvent> IcalEvent::fromCalendar(IcalComponentPtr calendar)
{
    // Only the first VEVENT of the calendar is used.
    if (!calendar)
        return std::nullopt;
    icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    if (event == nullptr)
        return std::nullopt;
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (start == nullptr || !icaltime_is_valid_time(icalproperty_get_dtstart(start)))
        return std::nullopt;
    return IcalEvent(std::move(calendar), event);
}

std::optional<IcalEvent> IcalEvent::fromText(const QByteArray &text)
{
    // If parsing fails the parser's result is null, and fromCalendar then returns nothing.
    return fromCalendar(IcalComponentPtr(icalparser_parse_string(text.constData())));
}

QByteArray IcalEvent::identity() const
{
    // Without a UID the event's own text names it.
    QByteArray result = icalcomponent_get_uid(m_event);
    if (result.isEmpty())
        result = icalText(m_event);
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
        // RRULEs that have no frequency are left out, so they never reach the iterators.
        if (recurrence.freq != ICAL_NO_RECURRENCE)
            result.push_back(recurrence);
    }
    return result;
}

qint64 IcalEvent::endSeconds(const icaltimetype &start) const
{
    // An all-day end is the local midnight `m_length` days after the start's date. For example, a
    // start of 2025-03-10 with length 2 ends at midnight starting 2025-03-12.
    if (allDay())
        return localMidnight(fieldDate(start).addDays(m_length)).toSecsSinceEpoch();
    return utcSeconds(start) + m_length;
}

EventOccurrence IcalEvent::occurrenceAt(const icaltimetype &start) const
{
    if (allDay()) {
        const QDate day = fieldDate(start);
        return { localMidnight(day), localMidnight(day.addDays(m_length)) };
    }
    const qint64 seconds = utcSeconds(start);
    return { QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
        QDateTime::fromSecsSinceEpoch(seconds + m_length, Qt::UTC) };
}

bool IcalEvent::isExcluded(const icaltimetype &start) const
{
    return std::any_of(m_exclusions.begin(), m_exclusions.end(), [&](const icaltimetype &exclusion) {
        // A date excludes every occurrence on that day of the event's own calendar.
        if (icaltime_is_date(exclusion) || allDay())
            return fieldDate(exclusion) == fieldDate(start);
        return utcSeconds(exclusion) == utcSeconds(start);
    });
}

std::optional<qint64> IcalEvent::lastEnd() const
{
    const std::vector<icalrecurrencetype> recurrences = rules();
    qint64 last = endSeconds(m_start);
    for (const icalrecurrencetype &rule : recurrences) {
        // A rule with UNTIL adds the end of an occurrence starting at UNTIL, without iterating.
        if (!icaltime_is_null_time(rule.until)) {
            last = std::max(last, endSeconds(rule.until));
            continue;
        }
        // A rule with neither UNTIL nor COUNT recurs forever, so there is no last end.
        if (rule.count <= 0)
            return std::nullopt;
        IcalIteratorPtr iterator(icalrecur_iterator_new(rule, m_start));
        if (!iterator)
            continue;
        int step = 0;
        for (icaltimetype time = icalrecur_iterator_next(iterator.get()); !icaltime_is_null_time(time);
             time = icalrecur_iterator_next(iterator.get())) {
            // A COUNT so large that it passes maxSteps is treated the same as forever.
            if (++step > maxSteps)
                return std::nullopt;
            last = std::max(last, endSeconds(time));
        }
    }
    return last;
}

std::vector<EventOccurrence> IcalEvent::occurrencesOn(QDate first, QDate last) const
{
    // For first = last = 2025-03-11 the range runs from that day's local midnight up to, but not
    // including, midnight of 2025-03-12.
    const qint64 rangeStart = localMidnight(first).toSecsSinceEpoch();
    const qint64 rangeEnd = localMidnight(last.addDays(1)).toSecsSinceEpoch();
    std::vector<EventOccurrence> result;
    const auto consider = [&](const icaltimetype &start) {
        const qint64 begins = utcSeconds(start);
        const qint64 ends = endSeconds(start);
        // An event without length counts on the day of its start.
        const bool overlaps = begins < rangeEnd && (ends > rangeStart || (begins == ends && begins >= rangeStart));
        if (overlaps && !isExcluded(start))
            result.push_back(occurrenceAt(start));
    };

    const std::vector<icalrecurrencetype> recurrences = rules();
    // Without rules, only DTSTART is considered.
    if (recurrences.empty()) {
        consider(m_start);
        return result;
    }
    // Occurrences that start this long before the range may still reach into it.
    const qint64 reach = (allDay() ? m_length * secondsPerDay : m_length) + 2 * secondsPerDay;
    for (const icalrecurrencetype &rule : recurrences) {
        IcalIteratorPtr iterator(icalrecur_iterator_new(rule, m_start));
        if (!iterator)
            continue;
        // With COUNT the iterator must run from DTSTART; otherwise it may skip to the range.
        if (rule.count <= 0 && rangeStart - reach > firstStart())
            icalrecur_iterator_set_start(iterator.get(), timeLike(rangeStart - reach, m_start));
        // Each rule is walked at most maxSteps times, separately.
        for (int step = 0; step < maxSteps; ++step) {
            icaltimetype start = icalrecur_iterator_next(iterator.get());
            // The iterator's results are given the event's zone, so utcSeconds converts them in
            // that zone rather than treating them as floating.
            start.zone = m_start.zone;
            // The iterator yields starts in ascending order, so the first start at or after
            // rangeEnd ends the walk.
            if (icaltime_is_null_time(start) || utcSeconds(start) >= rangeEnd)
                break;
            consider(start);
        }
    }
    const auto byStart = [](const EventOccurrence &a, const EventOccurrence &b) { return a.startsAt < b.startsAt; };
    std::sort(result.begin(), result.end(), byStart);
    // Two rules may name the same start; it is one occurrence.
    result.erase(std::unique(result.begin(), result.end(),
                     [](const EventOccurrence &a, const EventOccurrence &b) { return a.startsAt == b.startsAt; }),
        result.end());
    return result;
}

} // namespace kelvory::server
