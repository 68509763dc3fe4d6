#pragma once

#include "models/calendar_event.h"
#include "models/task_window.h"
#include "models/todo.h"

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One task or calendar event placed into a plan. Copies are the same placed item: a day's list
// and the running item share it, and a lane set through one copy shows in all of them.
class PlacedTask
{
    Q_GADGET
    QML_VALUE_TYPE(placedTask)
    Q_PROPERTY(bool isEvent READ isEvent CONSTANT)
    Q_PROPERTY(Todo todo READ qmlTodo CONSTANT)
    Q_PROPERTY(CalendarEvent event READ qmlEvent CONSTANT)
    Q_PROPERTY(TaskWindow window READ window CONSTANT)
    Q_PROPERTY(int lane READ lane CONSTANT)
    Q_PROPERTY(int lanes READ lanes CONSTANT)

public:
    // An empty item; real ones are made for a task or an event.
    PlacedTask();
    PlacedTask(const Todo &todo, const TaskWindow &window);
    PlacedTask(const CalendarEvent &event, const TaskWindow &window);

    // Exactly one of todo and event is present.
    const std::optional<Todo> &todo() const { return d->todo; }
    const std::optional<CalendarEvent> &event() const { return d->event; }
    bool isEvent() const { return d->event.has_value(); }
    const TaskWindow &window() const { return d->window; }
    // Column within the item's group of overlapping items, from 0, and the group's column count.
    int lane() const { return d->lane; }
    int lanes() const { return d->lanes; }

    void setLane(int lane) { d->lane = lane; }
    void setLanes(int lanes) { d->lanes = lanes; }

    // The same placed item, not merely equal contents.
    friend bool operator==(const PlacedTask &a, const PlacedTask &b) { return a.d == b.d; }

private:
    struct Data : QSharedData
    {
        std::optional<Todo> todo;
        std::optional<CalendarEvent> event;
        TaskWindow window;
        int lane = 0;
        int lanes = 1;
    };

    Todo qmlTodo() const { return d->todo.value_or(Todo()); }
    CalendarEvent qmlEvent() const { return d->event.value_or(CalendarEvent()); }

    QExplicitlySharedDataPointer<Data> d;
};

// One shown day of a plan.
class DayPlan
{
    Q_GADGET
    QML_VALUE_TYPE(dayPlan)
    Q_PROPERTY(QDateTime date READ date CONSTANT)
    Q_PROPERTY(QVariantList timed READ qmlTimed CONSTANT)
    Q_PROPERTY(QVariantList allDay READ qmlAllDay CONSTANT)
    Q_PROPERTY(bool isWeekend READ isWeekend CONSTANT)

public:
    DayPlan() = default;
    explicit DayPlan(const QDateTime &date) : m_date(date) { }

    // Local midnight of the day.
    const QDateTime &date() const { return m_date; }
    // Items of the hour grid (tasks with a due time, and events), laid out in lanes.
    const QList<PlacedTask> &timed() const { return m_timed; }
    QList<PlacedTask> &timed() { return m_timed; }
    // Tasks of the day without a due time and the whole-day events that cover the day: open
    // items first, each part by end.
    const QList<PlacedTask> &allDay() const { return m_allDay; }
    QList<PlacedTask> &allDay() { return m_allDay; }
    // Saturday or Sunday.
    bool isWeekend() const { return m_date.date().dayOfWeek() > 5; }

private:
    QVariantList qmlTimed() const;
    QVariantList qmlAllDay() const;

    QDateTime m_date;
    QList<PlacedTask> m_timed;
    QList<PlacedTask> m_allDay;
};

// What the time views draw: the shown days, the undated open tasks, the count of open deadlines
// in the planned range and the item running now.
class WeekPlan
{
    Q_GADGET
    QML_VALUE_TYPE(weekPlan)
    Q_PROPERTY(QVariantList days READ qmlDays CONSTANT)
    Q_PROPERTY(QVariantList undated READ qmlUndated CONSTANT)
    Q_PROPERTY(int deadlines READ deadlines CONSTANT)
    Q_PROPERTY(bool hasRunning READ hasRunning CONSTANT)
    Q_PROPERTY(PlacedTask running READ qmlRunning CONSTANT)
    Q_PROPERTY(int moreRunning READ moreRunning CONSTANT)
    Q_PROPERTY(QDateTime first READ first CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)

public:
    WeekPlan() = default;
    WeekPlan(
        QList<DayPlan> days, QList<Todo> undated, int deadlines, std::optional<PlacedTask> running, int moreRunning);

    // The shown days in date order.
    const QList<DayPlan> &days() const { return m_days; }
    // The shown day at `index`; an empty day past the last (a view may still ask for a column
    // that is about to go).
    Q_INVOKABLE DayPlan dayAt(int index) const { return index >= 0 && index < m_days.size() ? m_days.at(index) : DayPlan(); }
    // Open tasks without a due date, in input order.
    const QList<Todo> &undated() const { return m_undated; }
    // Open tasks due in the planned range, hidden weekend days included.
    int deadlines() const { return m_deadlines; }
    // Of the items running now, the one that ends first.
    const std::optional<PlacedTask> &running() const { return m_running; }
    bool hasRunning() const { return m_running.has_value(); }
    // How many other items run now.
    int moreRunning() const { return m_moreRunning; }
    // Dates of the first and the last shown day (invalid when no day is shown).
    QDateTime first() const;
    QDateTime end() const;

private:
    QVariantList qmlDays() const;
    QVariantList qmlUndated() const;
    PlacedTask qmlRunning() const { return m_running.value_or(PlacedTask()); }

    QList<DayPlan> m_days;
    QList<Todo> m_undated;
    int m_deadlines = 0;
    std::optional<PlacedTask> m_running;
    int m_moreRunning = 0;
};

// Plans `days` days from local midnight `start`: tasks and events go to the day of their
// deadline (a timed event: of its end; a whole-day event: to every day it covers), weekend days are left out unless showWeekend or a single
// day is planned, and the items running at `now` are found.
WeekPlan buildWeek(const QList<Todo> &todos, const QDateTime &start, const QList<CalendarEvent> &events,
    const QDateTime &now, int days, bool showWeekend);

// Lays out one day's timed items: sorted by start (then end), split into groups of overlapping
// items, each group spread over lanes.
void packDay(QList<PlacedTask> &timed);

// Gives each item of one group of overlapping items the first lane that is free at its start,
// and every item the group's number of lanes.
void spreadLanes(QList<PlacedTask>::iterator begin, QList<PlacedTask>::iterator end);
