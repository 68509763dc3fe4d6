#include "calendar/ical_recurrence.h"

#include "calendar/ical_handles.h"
#include "calendar/ical_times.h"

#include <algorithm>

namespace kelvory::server {

namespace {

// Enough for a minutely rule over a fortnight, or a secondly one over most of a day.
constexpr long long maxSteps = 100'000;

// Seconds of the rule's clock that one step covers, for the frequencies whose steps are all alike;
// 0 for months and years.
qint64 stepSeconds(const icalrecurrencetype &rule)
{
    qint64 unit = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        unit = 1;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        unit = 60;
        break;
    case ICAL_HOURLY_RECURRENCE:
        unit = 60 * 60;
        break;
    case ICAL_DAILY_RECURRENCE:
        unit = 24 * 60 * 60;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        unit = 7 * 24 * 60 * 60;
        break;
    default:
        return 0;
    }
    return unit * std::max<qint64>(1, rule.interval);
}

// Whether a BYxxx part may give a step other than exactly one start.
bool hasByParts(const icalrecurrencetype &rule)
{
    const short *parts[] = { rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
        rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos };
    return std::any_of(
        std::begin(parts), std::end(parts), [](const short *part) { return part[0] != ICAL_RECURRENCE_ARRAY_MAX; });
}

// Whether `start` comes after the rule's last allowed start (UNTIL, inclusive; a date covers its day).
bool pastUntil(const icaltimetype &start, const icaltimetype &until, const QTimeZone &localZone)
{
    if (icaltime_is_date(until))
        return fieldDate(start) > fieldDate(until);
    return utcSeconds(start, localZone) > utcSeconds(until, localZone);
}

} // namespace

WalkEnd walkRule(const icalrecurrencetype &rule, const icaltimetype &dtstart, const QTimeZone &localZone,
    qint64 fromUtc, qint64 untilUtc, const std::function<bool(const icaltimetype &)> &visit)
{
    icalrecurrencetype walked = rule;
    icaltimetype start = dtstart;
    // Whole steps that end before `fromUtc`, less one for a clock change on the way: starting the
    // rule that many steps later changes none of its starts from there on. With COUNT that only holds
    // when each step gives exactly one start, and the steps skipped count against it.
    const qint64 step = stepSeconds(rule);
    const bool countable = rule.count <= 0 || !hasByParts(rule);
    if (step > 0 && countable) {
        qint64 skipped = (fromUtc - utcSeconds(dtstart, localZone)) / step - 1;
        if (rule.count > 0)
            skipped = std::min<qint64>(skipped, rule.count);
        if (skipped > 0) {
            start = shiftedFields(dtstart, skipped * step);
            if (rule.count > 0) {
                walked.count = static_cast<int>(rule.count - skipped);
                if (walked.count == 0)
                    return WalkEnd::Done;
            }
        }
    }
    // The iterator steps the wall clock alone, with no zone to shift its fields at a clock change;
    // each start is read in the zone afterwards, and UNTIL is checked here on the instants.
    const icaltimetype until = rule.until;
    walked.until = icaltime_null_time();
    start.zone = nullptr;
    IcalIteratorPtr iterator(icalrecur_iterator_new(walked, start));
    if (!iterator)
        return WalkEnd::Done;
    for (long long steps = 0; steps < maxSteps; ++steps) {
        icaltimetype next = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(next))
            return WalkEnd::Done;
        next.zone = dtstart.zone;
        if (!icaltime_is_null_time(until) && pastUntil(next, until, localZone))
            return WalkEnd::Done;
        if (utcSeconds(next, localZone) >= untilUtc)
            return WalkEnd::Done;
        if (!visit(next))
            return WalkEnd::Stopped;
    }
    return WalkEnd::OutOfSteps;
}

} // namespace kelvory::server
