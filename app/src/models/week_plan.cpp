/*
 * Places tasks and calendar events onto the shown days of a plan and lays out each day's timed
 * items in side-by-side lanes. buildWeek picks the shown days, then sends each task to the day of
 * its due date and each event to the day of its end, or to every day a whole-day event covers.
 * Along the way it counts open deadlines and collects what runs at `now`. packDay then sorts and
 * groups each day's timed list, and spreadLanes assigns columns. A PlacedTask shares its data
 * between copies, so lanes set on a day's list also show on the running item copied from that same
 * placement.
 */
#include "models/week_plan.h"

#include "models/local_clock.h"
#include "models/variant_list.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Upper clamp for eventWindow's minute count.
constexpr qint64 longestEventMinutes = qint64(1) << 30;

// An event occupies its own start to end; its length is kept between 1 minute and 2^30.
TaskWindow eventWindow(qint64 startMs, qint64 endMs)
{
    // Integer division truncates, so a 90-second event counts 1 minute, and an end before the
    // start is raised to 1. startMs and endMs are kept as given.
    const qint64 minutes = std::clamp<qint64>((endMs - startMs) / localclock::msPerMinute, 1, longestEventMinutes);
    return TaskWindow(startMs, endMs, minutes, false, false);
}

// Compares ends only; under stable_sort, equal ends keep their input order.
bool endsEarlier(const PlacedTask &a, const PlacedTask &b)
{
    return a.window().endMs() < b.window().endMs();
}

} // namespace

// Each constructor allocates its own Data, so state is shared only between copies of one
// PlacedTask.
PlacedTask::PlacedTask() : d(new Data) { }

PlacedTask::PlacedTask(const Todo &todo, const TaskWindow &window) : d(new Data)
{
    d->todo = todo;
    d->window = window;
}

PlacedTask::PlacedTask(const CalendarEvent &event, const TaskWindow &window) : d(new Data)
{
    d->event = event;
    d->window = window;
}

QVariantList DayPlan::qmlTimed() const
{
    return toVariantList(m_timed);
}

QVariantList DayPlan::qmlAllDay() const
{
    return toVariantList(m_allDay);
}

WeekPlan::WeekPlan(
    QList<DayPlan> days, QList<Todo> undated, int deadlines, std::optional<PlacedTask> running, int moreRunning) :
    m_days(std::move(days)),
    m_undated(std::move(undated)),
    m_deadlines(deadlines),
    m_running(std::move(running)),
    m_moreRunning(moreRunning)
{
}

QDateTime WeekPlan::first() const
{
    return m_days.isEmpty() ? QDateTime() : m_days.constFirst().date();
}

QDateTime WeekPlan::end() const
{
    return m_days.isEmpty() ? QDateTime() : m_days.constLast().date();
}

QVariantList WeekPlan::qmlDays() const
{
    return toVariantList(m_days);
}

QVariantList WeekPlan::qmlUndated() const
{
    return toVariantList(m_undated);
}

// With days below 1, shownAt is empty and every range check fails. Only undated tasks and running
// tasks due out of range come out, since timed events are checked for running only on a shown day.
WeekPlan buildWeek(const QList<Todo> &todos, const QDateTime &start, const QList<CalendarEvent> &events,
    const QDateTime &now, int days, bool showWeekend)
{
    // Only the local date of start is used, so a start that is not midnight still plans from that
    // day's midnight.
    const QDate firstDate = start.toLocalTime().date();
    const qint64 firstDay = firstDate.toJulianDay();
    const qint64 nowMs = now.toMSecsSinceEpoch();

    // shownAt[i]: index in `shown` of the plan's day i, or -1 for a hidden weekend day.
    QList<DayPlan> shown;
    std::vector<qsizetype> shownAt(size_t(std::max(days, 0)), -1);
    for (int i = 0; i < days; ++i) {
        const QDate date = firstDate.addDays(i);
        // A single-day plan keeps its day even on a weekend. A 7-day plan from Monday without
        // showWeekend shows 5 days, with shownAt 0,1,2,3,4,-1,-1.
        if (showWeekend || days < 2 || date.dayOfWeek() <= 5) {
            shownAt[size_t(i)] = shown.size();
            shown.append(DayPlan(date.startOfDay()));
        }
    }
    // The day of the plan that a calendar day is, or -1 when it is not shown.
    const auto shownDay = [&](qint64 julianDay) -> qsizetype {
        const qint64 offset = julianDay - firstDay;
        return offset >= 0 && offset < days ? shownAt[size_t(offset)] : -1;
    };

    QList<Todo> undated;
    int deadlines = 0;
    std::vector<PlacedTask> running;

    for (const Todo &todo : todos) {
        // A task without a window is listed as undated unless it is completed.
        const std::optional<TaskWindow> window = windowFor(todo);
        if (!window) {
            if (!todo.completed())
                undated.append(todo);
            continue;
        }
        // Relies on a task that has a window also having a due date.
        const qint64 offset = todo.dueDate()->toJulianDay() - firstDay;
        // A task due outside the range is neither drawn nor counted, but it can still be a running
        // item.
        if (offset < 0 || offset >= days) {
            if (window->containsMs(nowMs))
                running.emplace_back(todo, *window);
            continue;
        }
        // Counted before the hidden-day check, so open tasks due on hidden weekend days still
        // count.
        if (!todo.completed())
            ++deadlines;
        const qsizetype day = shownAt[size_t(offset)];
        if (day < 0)
            continue;
        const PlacedTask placed(todo, *window);
        DayPlan &plan = shown[day];
        (window->timeAssumed() ? plan.allDay() : plan.timed()).append(placed);
        if (window->containsMs(nowMs))
            running.push_back(placed);
    }

    for (const CalendarEvent &event : events) {
        const qint64 endMs = localclock::instantOf(event.endsAt());
        if (event.allDay()) {
            // Whole days from the start's day to the day before the (excluded) end; such an
            // event is not something being worked on, so it never runs.
            const qint64 startMs = localclock::instantOf(event.startsAt());
            // eventWindow only clamps the length; this item's start and end stay as stored.
            const PlacedTask placed(event, eventWindow(startMs, endMs));
            const qint64 firstCovered = localclock::julianDayOfWall(localclock::wallOfInstant(startMs));
            // endMs - 1 puts an excluded midnight end on the previous day, so Monday 00:00 to
            // Wednesday 00:00 covers Monday and Tuesday. The two max calls keep a zero-length or
            // reversed event on its start day.
            const qint64 lastCovered = std::max(
                firstCovered, localclock::julianDayOfWall(localclock::wallOfInstant(std::max(startMs, endMs - 1))));
            // Clipped to the planned range; hidden days are skipped through shownDay.
            for (qint64 julianDay = std::max(firstCovered, firstDay);
                 julianDay <= std::min(lastCovered, firstDay + days - 1); ++julianDay) {
                if (const qsizetype day = shownDay(julianDay); day >= 0)
                    shown[day].allDay().append(placed);
            }
            continue;
        }
        // A timed event goes to the day its end falls on, so one crossing midnight is drawn on the
        // later day. Unlike tasks, an event off the shown days is skipped before the running
        // check.
        const qsizetype day = shownDay(localclock::julianDayOfWall(localclock::wallOfInstant(endMs)));
        if (day < 0)
            continue;
        const PlacedTask placed(event, eventWindow(localclock::instantOf(event.startsAt()), endMs));
        shown[day].timed().append(placed);
        if (placed.window().containsMs(nowMs))
            running.push_back(placed);
    }

    for (DayPlan &plan : shown) {
        packDay(plan.timed());
        // Completed tasks sort after open items, and events count as open; within each part, items
        // are ordered by end.
        std::stable_sort(plan.allDay().begin(), plan.allDay().end(), [](const PlacedTask &a, const PlacedTask &b) {
            const bool aDone = a.todo() && a.todo()->completed();
            const bool bDone = b.todo() && b.todo()->completed();
            return aDone != bDone ? bDone : endsEarlier(a, b);
        });
    }

    // The item that ends soonest becomes the running one; the rest only add to moreRunning.
    std::stable_sort(running.begin(), running.end(), endsEarlier);
    std::optional<PlacedTask> first;
    if (!running.empty())
        first = running.front();
    const int moreRunning = running.empty() ? 0 : int(running.size()) - 1;
    return WeekPlan(std::move(shown), std::move(undated), deadlines, std::move(first), moreRunning);
}

void packDay(QList<PlacedTask> &timed)
{
    std::stable_sort(timed.begin(), timed.end(), [](const PlacedTask &a, const PlacedTask &b) {
        const TaskWindow &x = a.window();
        const TaskWindow &y = b.window();
        return x.startMs() != y.startMs() ? x.startMs() < y.startMs() : x.endMs() < y.endMs();
    });

    // A group closes where the next item starts at or after the latest end so far. 9-10, 9:30-11,
    // 11-12 gives {9-10, 9:30-11} and {11-12}, since 11 >= 11.
    auto groupBegin = timed.begin();
    qint64 latestEnd = std::numeric_limits<qint64>::min();
    for (auto item = timed.begin(); item != timed.end(); ++item) {
        if (item != groupBegin && item->window().startMs() >= latestEnd) {
            spreadLanes(groupBegin, item);
            groupBegin = item;
            latestEnd = std::numeric_limits<qint64>::min();
        }
        latestEnd = std::max(latestEnd, item->window().endMs());
    }
    // Closes the last group; on an empty list begin equals end and spreadLanes does nothing.
    spreadLanes(groupBegin, timed.end());
}

void spreadLanes(QList<PlacedTask>::iterator begin, QList<PlacedTask>::iterator end)
{
    std::vector<qint64> laneEnds;
    for (auto item = begin; item != end; ++item) {
        const TaskWindow &window = item->window();
        // Takes the lowest lane whose last item ended at or before this start. 9-10, 9:30-11,
        // 10-10:30 get lanes 0, 1, 0, and all get lanes = 2.
        const auto free = std::find_if(
            laneEnds.begin(), laneEnds.end(), [&](qint64 laneEnd) { return laneEnd <= window.startMs(); });
        if (free != laneEnds.end()) {
            item->setLane(int(free - laneEnds.begin()));
            *free = window.endMs();
        } else {
            item->setLane(int(laneEnds.size()));
            laneEnds.push_back(window.endMs());
        }
    }
    // Runs after every lane is assigned, so all items of the group get the final count.
    for (auto item = begin; item != end; ++item)
        item->setLanes(int(laneEnds.size()));
}
