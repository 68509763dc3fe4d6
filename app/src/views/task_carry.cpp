/*
 * Tracks a drag of one task over the week's hour grid. pickUp() starts a carry and fixes its
 * length. hoverAt() turns the pointer's pixel offset into a snapped start minute on a shown day.
 * leave() clears hovering, and drop() ends the carry, emitting reschedule only when it ends over a
 * day the plan has. The deadline handed on is the landing minute plus the length, so the task ends
 * where the hint ends.
 */
#include "views/task_carry.h"

#include "views/week_grid_metrics.h"

#include <algorithm>

namespace {

constexpr int minutesPerDay = 24 * 60;

} // namespace

void TaskCarry::setHourHeight(double hourHeight)
{
    if (qFuzzyCompare(m_hourHeight, hourHeight))
        return;
    m_hourHeight = hourHeight;
    Q_EMIT hourHeightChanged();
}

QString TaskCarry::hintText() const
{
    return WeekGridMetrics::minuteClock(std::clamp(m_minute, 0, minutesPerDay)) + QStringLiteral(" - ")
           + WeekGridMetrics::minuteClock(std::clamp(m_minute + m_length, 0, minutesPerDay));
}

bool TaskCarry::pickUp(const Todo &todo)
{
    if (!todo.canEdit())
        return false;
    m_todo = todo;
    // The estimate is clamped to 0 through 100 days of minutes so the int conversion cannot
    // overflow; a task with no estimate gets 30.
    m_length = int(std::clamp<qint64>(todo.estimatedMinutes().value_or(assumedLength), 0, 100 * minutesPerDay));
    m_carrying = true;
    Q_EMIT carryingChanged();
    setHover(false, 0, 0);
    return true;
}

void TaskCarry::hoverAt(int day, double y)
{
    if (!m_carrying)
        return;
    // A task longer than a day is held at the day's start rather than past it.
    const int latest = std::max(0, minutesPerDay - m_length);
    // y over hourHeight gives hours, and times 60 gives minutes: with a 56 px hour, y = 84 is 90
    // minutes before snapping.
    const int minute = std::clamp(WeekGridMetrics::snap(y / m_hourHeight * 60, m_hourHeight), 0, latest);
    setHover(true, day, minute);
}

void TaskCarry::leave()
{
    // Keeps the last day and minute, so only hovering turns false.
    setHover(false, m_day, m_minute);
}

void TaskCarry::drop(const WeekPlan &plan)
{
    if (!m_carrying)
        return;
    const bool landed = m_hovering && m_day >= 0 && m_day < plan.days().size();
    // Captured before setHover below resets the day and minute to 0.
    const int minute = m_minute;
    const int day = m_day;
    m_carrying = false;
    setHover(false, 0, 0);
    Q_EMIT carryingChanged();
    if (landed)
        Q_EMIT reschedule(m_todo, WeekGridMetrics::timeOnDay(plan.days().at(day).date(), minute + m_length), m_length);
}

void TaskCarry::setHover(bool hovering, int day, int minute)
{
    if (m_hovering == hovering && m_day == day && m_minute == minute)
        return;
    m_hovering = hovering;
    m_day = day;
    m_minute = minute;
    Q_EMIT hoverChanged();
}
