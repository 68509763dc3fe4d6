/*
 * Turns a task's due date, optional due time and estimate into instants in milliseconds since the
 * epoch. deadlineWall builds a wall-clock value that localclock converts to an instant, and
 * reachBack then subtracts the estimate with clamping. lateAfterMs is shared by lateAfter and
 * isLate. The file also counts open tasks due in a span of days and finds the local start of a
 * week.
 */
#include "models/task_window.h"

#include "models/local_clock.h"

#include <algorithm>

namespace {

// 17:00 expressed as minutes of the day, which is 1020.
constexpr qint64 assumedMinuteOfDay = 17 * 60;
constexpr qint64 assumedMinutes = 30;

// Windows reach back at most this far (about 270,000 years), so an absurd estimate cannot
// overflow the arithmetic; QDateTime still shows such a start.
constexpr qint64 farthestMs = 8'640'000'000'000'000;

qint64 deadlineWall(QDate dueDate, const std::optional<DueTimeParts> &dueTime)
{
    // Out-of-range hours and minutes carry over on the wall clock: hour 25 is 01:00 next day.
    const qint64 minuteOfDay = dueTime ? qint64(dueTime->hour) * 60 + dueTime->minute : assumedMinuteOfDay;
    // For example, a due time of 09:30 gives 570 minutes past the wall-clock midnight of the due
    // day.
    return localclock::wallOfDay(dueDate) + minuteOfDay * localclock::msPerMinute;
}

qint64 reachBack(qint64 endMs, qint64 minutes)
{
    // The estimate is clamped before it is multiplied, so the product stays within ±farthestMs.
    // For example, with 45 minutes the start falls 45 minutes before endMs, and a negative
    // estimate puts the start after the end.
    const qint64 limit = farthestMs / localclock::msPerMinute;
    return std::clamp(endMs - std::clamp(minutes, -limit, limit) * localclock::msPerMinute, -farthestMs, farthestMs);
}

} // namespace

std::optional<qint64> lateAfterMs(const Todo &todo)
{
    // A completed task is never late, even when its due date has passed.
    if (!todo.dueDate() || todo.completed())
        return std::nullopt;
    const std::optional<DueTimeParts> dueTime = todo.dueTimeParts();
    // With no due time, the task becomes late at the midnight after the due day, not at the
    // assumed 17:00 deadline that windowFor uses.
    if (!dueTime)
        return localclock::instantOfWall(localclock::wallOfDay(todo.dueDate()->addDays(1)));
    return localclock::instantOfWall(deadlineWall(*todo.dueDate(), dueTime));
}

TaskWindow::TaskWindow(qint64 startMs, qint64 endMs, qint64 minutes, bool timeAssumed, bool lengthAssumed) :
    m_startMs(startMs), m_endMs(endMs), m_minutes(minutes), m_timeAssumed(timeAssumed), m_lengthAssumed(lengthAssumed)
{
}

QDateTime TaskWindow::start() const
{
    return QDateTime::fromMSecsSinceEpoch(m_startMs);
}

QDateTime TaskWindow::end() const
{
    return QDateTime::fromMSecsSinceEpoch(m_endMs);
}

bool TaskWindow::contains(const QDateTime &moment) const
{
    return containsMs(moment.toMSecsSinceEpoch());
}

qint64 TaskWindow::minutesLeft(const QDateTime &now) const
{
    // Integer division truncates toward zero, so 90 seconds left shows as 1 minute, and 30 seconds
    // past the end shows as 0.
    return std::max<qint64>(0, (m_endMs - now.toMSecsSinceEpoch()) / localclock::msPerMinute);
}

std::optional<TaskWindow> windowFor(const Todo &todo)
{
    if (!todo.dueDate())
        return std::nullopt;
    const std::optional<DueTimeParts> dueTime = todo.dueTimeParts();
    const qint64 endMs = localclock::instantOfWall(deadlineWall(*todo.dueDate(), dueTime));
    const qint64 minutes = todo.estimatedMinutes().value_or(assumedMinutes);
    // The two flags record which defaults were used: no usable due time, or no estimate.
    return TaskWindow(reachBack(endMs, minutes), endMs, minutes, !dueTime, !todo.estimatedMinutes());
}

std::optional<QDateTime> lateAfter(const Todo &todo)
{
    const std::optional<qint64> moment = lateAfterMs(todo);
    if (!moment)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*moment);
}

bool isLate(const Todo &todo, const QDateTime &now)
{
    const std::optional<qint64> moment = lateAfterMs(todo);
    return moment && now.toMSecsSinceEpoch() >= *moment;
}

int countDeadlines(const QList<Todo> &todos, const QDateTime &from, int span)
{
    const qint64 fromMs = from.toMSecsSinceEpoch();
    // addDays works on `from` itself, so the span ends at the same clock time `span` days later
    // and is exclusive.
    const qint64 untilMs = from.addDays(span).toMSecsSinceEpoch();
    int count = 0;
    for (const Todo &todo : todos) {
        if (todo.completed() || !todo.dueDate())
            continue;
        // Only the due day counts: the instant used is the day's wall-clock midnight, and the due
        // time is ignored.
        const qint64 dueMs = localclock::instantOfWall(localclock::wallOfDay(*todo.dueDate()));
        if (fromMs <= dueMs && dueMs < untilMs)
            ++count;
    }
    return count;
}

QDateTime weekStartFor(const QDateTime &day, int weekStartsOn)
{
    // Conversion to local time comes first so that the weekday is the local one.
    const QDate date = day.toLocalTime().date();
    // The second modulo keeps the result in 0..6 when the difference is negative. For example,
    // Tuesday (2) with weeks starting on Sunday (7) gives (-5 % 7 + 7) % 7 = 2 days back.
    const int back = ((date.dayOfWeek() - weekStartsOn) % 7 + 7) % 7;
    return date.addDays(-back).startOfDay();
}
