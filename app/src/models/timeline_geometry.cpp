/*
 * Works out pixel and minute geometry for the day columns of a week timeline. It sizes the all-day
 * strip from the tallest day's row count, and places each timed block from its minutes within the
 * column's day. It also picks the part of the day to show first from the spread of all timed
 * items. spanIn is the one place where an item's minutes are read, so blocks, block minutes and
 * the busy range agree.
 */
#include "models/timeline_geometry.h"

#include "models/local_clock.h"

#include <algorithm>

namespace {

constexpr double allDayRowHeight = 19;
constexpr double allDayPadding = 6;
constexpr double allDayRowGap = 3;
// The all-day strip never grows past three rows, however many all-day items a day has.
constexpr int mostAllDayRows = 3;
constexpr double smallestBlock = 14;
constexpr int busyMargin = 15;
constexpr int minutesPerDay = 24 * 60;
// 480 to 1080 minutes, used when no timed item exists.
constexpr MinuteRange workingHours(8 * 60, 18 * 60);

struct Span
{
    int startMinute;
    int endMinute;
};

// Minutes of the day of an item in the column whose midnight is dayMs.
Span spanIn(qint64 dayMs, const TaskWindow &window)
{
    // A window that began before this column's midnight starts at minute 0. The end minute is read
    // from the end instant's own wall clock.
    const int startMinute
        = window.startMs() < dayMs ? 0 : localclock::minuteOfDayOfWall(localclock::wallOfInstant(window.startMs()));
    return { startMinute, localclock::minuteOfDayOfWall(localclock::wallOfInstant(window.endMs())) };
}

} // namespace

double allDayHeightForRows(int rows)
{
    rows = std::min(rows, mostAllDayRows);
    if (rows <= 0)
        return 0;
    // For example, two rows give 19·2 + 6 + 3 = 47 pixels and three rows give 69. Zero or negative
    // rows give no strip.
    return allDayRowHeight * rows + allDayPadding + allDayRowGap * (rows - 1);
}

double allDayHeight(const WeekPlan &plan)
{
    qsizetype rows = 0;
    for (const DayPlan &day : plan.days())
        rows = std::max(rows, day.allDay().size());
    return allDayHeightForRows(int(std::min<qsizetype>(rows, mostAllDayRows)));
}

BlockGeometry blockGeometryFor(int startMinute, int endMinute, double hourHeight)
{
    // At 48 pixels per hour, a block from 09:00 to 10:00 is 48 pixels tall with its top at 432. A
    // 10-minute block would be 8 pixels and is raised to 14.
    const double height = std::max((endMinute - startMinute) / 60.0 * hourHeight, smallestBlock);
    return BlockGeometry(height, startMinute / 60.0 * hourHeight);
}

BlockGeometry blockGeometry(const DayPlan &day, const PlacedTask &placed, double hourHeight)
{
    const Span span = spanIn(localclock::instantOf(day.date()), placed.window());
    return blockGeometryFor(span.startMinute, span.endMinute, hourHeight);
}

MinuteRange blockMinutes(const DayPlan &day, const PlacedTask &placed)
{
    const Span span = spanIn(localclock::instantOf(day.date()), placed.window());
    return MinuteRange(span.startMinute, span.endMinute);
}

std::optional<MinuteRange> busyRange(const WeekPlan &plan)
{
    std::optional<MinuteRange> busy;
    for (const DayPlan &day : plan.days()) {
        const qint64 dayMs = localclock::instantOf(day.date());
        for (const PlacedTask &placed : day.timed()) {
            const Span span = spanIn(dayMs, placed.window());
            // The range widens to the earliest start and the latest end over every timed item of
            // every day, so the first item seeds it.
            busy = busy ? MinuteRange(std::min(busy->first(), span.startMinute), std::max(busy->last(), span.endMinute))
                        : MinuteRange(span.startMinute, span.endMinute);
        }
    }
    return busy;
}

MinuteRange openingWindowFor(const std::optional<MinuteRange> &busy)
{
    if (!busy)
        return workingHours;
    // Busy 09:00–17:30 (540–1050) opens at 525–1065. A start at 00:05 clamps to 0.
    return MinuteRange(std::clamp(busy->first() - busyMargin, 0, minutesPerDay),
        std::clamp(busy->last() + busyMargin, 0, minutesPerDay));
}

MinuteRange openingWindow(const WeekPlan &plan)
{
    return openingWindowFor(busyRange(plan));
}
