/*
 * Tracks one task block as it is dragged or stretched on the week grid. begin records the block's
 * day, start and end as the origin. Each move or stretch is computed from that origin plus the
 * total offset, clamped to the day and the week, and stored through setPlace. finish emits
 * reschedule with the new end as deadline and the length in minutes, unless the block ended where
 * it started. Positions are minutes after midnight, held as doubles.
 */
#include "views/block_drag.h"

#include "models/timeline_geometry.h"
#include "views/week_grid_metrics.h"

#include <algorithm>
#include <cmath>

namespace {

// 1440, the latest minute any start or end may reach.
constexpr double minutesPerDay = 24 * 60;

} // namespace

void BlockDrag::setHourHeight(double hourHeight)
{
    if (qFuzzyCompare(m_hourHeight, hourHeight))
        return;
    m_hourHeight = hourHeight;
    Q_EMIT hourHeightChanged();
}

QString BlockDrag::timesText() const
{
    // Rounded to whole minutes first, e.g. 90.4 and 90.6 give minute 90 and 91.
    return WeekGridMetrics::minuteClock(int(std::lround(m_start))) + QStringLiteral(" - ")
           + WeekGridMetrics::minuteClock(int(std::lround(m_end)));
}

bool BlockDrag::begin(const WeekPlan &plan, int dayIndex, const PlacedTask &placed)
{
    // Refuses a block with no task, a task that cannot be edited, or a day outside the plan;
    // nothing is changed then.
    if (!placed.todo() || !placed.todo()->canEdit() || dayIndex < 0 || dayIndex >= plan.days().size())
        return false;
    const MinuteRange minutes = blockMinutes(plan.days().at(dayIndex), placed);
    m_todo = *placed.todo();
    // Only the dates are kept; finish uses the day index to pick the date of the new deadline.
    m_days.clear();
    for (const DayPlan &day : plan.days())
        m_days.append(day.date());
    m_fromDay = dayIndex;
    m_fromStart = minutes.first();
    m_fromEnd = minutes.last();
    m_active = true;
    setPlace(m_fromDay, m_fromStart, m_fromEnd);
    Q_EMIT activeChanged();
    return true;
}

void BlockDrag::moveBy(double dx, double dy, double columnWidth)
{
    // dx is turned into whole columns: with columns 100 wide, dx 130 moves one day. A width of
    // zero or less keeps the day.
    const int days = columnWidth > 0 ? int(std::lround(dx / columnWidth)) : 0;
    // Pixels become minutes through the hour height: with 60 per hour, dy 45 is 45 minutes before
    // snapping.
    moveMinutes(WeekGridMetrics::snap(dy / m_hourHeight * 60, m_hourHeight), days);
}

void BlockDrag::stretchTopBy(double dy)
{
    if (!m_active)
        return;
    const double start = m_fromStart + WeekGridMetrics::snap(dy / m_hourHeight * 60, m_hourHeight);
    // The start stays between midnight and shortestTask before the end, so the block never gets
    // shorter than shortestTask; if the end is earlier than that, the start is 0.
    setPlace(m_day, std::clamp(start, 0.0, std::max(0.0, m_end - shortestTask)), m_end);
}

void BlockDrag::stretchBottomBy(double dy)
{
    stretchMinutes(WeekGridMetrics::snap(dy / m_hourHeight * 60, m_hourHeight));
}

void BlockDrag::moveSteps(int steps, int days)
{
    moveMinutes(steps * WeekGridMetrics::snapStep(m_hourHeight), days);
}

void BlockDrag::stretchSteps(int steps)
{
    stretchMinutes(steps * WeekGridMetrics::snapStep(m_hourHeight));
}

void BlockDrag::moveMinutes(int minutes, int days)
{
    if (!m_active)
        return;
    const double length = m_end - m_start;
    // The current length is kept and the start is clamped so the block still ends by midnight.
    // With a length of 60 starting at 1380 (23:00), a move of +120 stays at 1380.
    const double start = std::clamp(m_fromStart + minutes, 0.0, minutesPerDay - length);
    // The day stays within the plan's first and last day.
    const int day = std::clamp(m_fromDay + days, 0, int(m_days.size()) - 1);
    setPlace(day, start, start + length);
}

void BlockDrag::stretchMinutes(int minutes)
{
    if (!m_active)
        return;
    const double end = m_fromEnd + minutes;
    // The end is kept at least shortestTask after the start, but never past midnight.
    setPlace(m_day, m_start, std::clamp(end, std::min(m_start + shortestTask, minutesPerDay), minutesPerDay));
}

void BlockDrag::finish()
{
    if (!m_active)
        return;
    m_active = false;
    Q_EMIT activeChanged();
    // A press that moved nothing changes nothing: an assumed due time or length stays assumed.
    if (m_day == m_fromDay && m_start == m_fromStart && m_end == m_fromEnd)
        return;
    // The deadline is the block's new end on its new day.
    const QDateTime deadline = WeekGridMetrics::timeOnDay(m_days.at(m_day), int(std::lround(m_end)));
    // The length is rounded and held to at least shortestTask.
    const int minutes = std::max(int(std::lround(m_end - m_start)), shortestTask);
    Q_EMIT reschedule(m_todo, deadline, minutes);
}

void BlockDrag::setPlace(int day, double start, double end)
{
    if (m_day == day && m_start == start && m_end == end)
        return;
    m_day = day;
    m_start = start;
    m_end = end;
    Q_EMIT placeChanged();
}
