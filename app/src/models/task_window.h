#pragma once

#include "models/todo.h"

#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The stretch of time a task occupies: the estimate's length just before the deadline. For a
// calendar event, the event's own start and end. Held as instants, shown in local time.
class TaskWindow
{
    Q_GADGET
    QML_VALUE_TYPE(taskWindow)
    Q_PROPERTY(QDateTime start READ start CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)
    Q_PROPERTY(qint64 minutes READ minutes CONSTANT)
    Q_PROPERTY(bool timeAssumed READ timeAssumed CONSTANT)
    Q_PROPERTY(bool lengthAssumed READ lengthAssumed CONSTANT)

public:
    TaskWindow() = default;
    // Start and end in milliseconds since the epoch.
    TaskWindow(qint64 startMs, qint64 endMs, qint64 minutes, bool timeAssumed, bool lengthAssumed);

    QDateTime start() const;
    // The deadline.
    QDateTime end() const;
    qint64 startMs() const { return m_startMs; }
    qint64 endMs() const { return m_endMs; }
    qint64 minutes() const { return m_minutes; }
    // No due time: the deadline was put at 17:00 of the due day.
    bool timeAssumed() const { return m_timeAssumed; }
    // No estimate: 30 minutes were assumed.
    bool lengthAssumed() const { return m_lengthAssumed; }

    // start <= moment < end.
    Q_INVOKABLE bool contains(const QDateTime &moment) const;
    bool containsMs(qint64 momentMs) const { return m_startMs <= momentMs && momentMs < m_endMs; }
    // Whole minutes from now to the end, truncated; 0 once the end has passed.
    Q_INVOKABLE qint64 minutesLeft(const QDateTime &now) const;

    friend bool operator==(const TaskWindow &, const TaskWindow &) = default;

private:
    qint64 m_startMs = 0;
    qint64 m_endMs = 0;
    qint64 m_minutes = 0;
    bool m_timeAssumed = false;
    bool m_lengthAssumed = false;
};

// The window of a dated task: its deadline is the due day at the due time (17:00 without
// one), and it reaches back by the estimate (30 minutes without one) in elapsed time. None
// for a task without a due date.
std::optional<TaskWindow> windowFor(const Todo &todo);

// The moment from which the task is late: its deadline, or with no due time the midnight
// after its due day. None for an undated or completed task.
std::optional<QDateTime> lateAfter(const Todo &todo);
// lateAfter in milliseconds since the epoch.
std::optional<qint64> lateAfterMs(const Todo &todo);

// The task is late at now: now is not before lateAfter.
bool isLate(const Todo &todo, const QDateTime &now);

// How many open tasks are due on a day from `from` (included) to `span` days later (excluded).
int countDeadlines(const QList<Todo> &todos, const QDateTime &from, int span = 7);

// Local midnight of the latest day on or before `day` whose weekday (1 = Monday to 7 = Sunday)
// is weekStartsOn.
QDateTime weekStartFor(const QDateTime &day, int weekStartsOn);
