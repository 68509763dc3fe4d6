#pragma once

#include "models/todo.h"
#include "models/week_plan.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A task carried from the all-day strip or the undated tasks over the hour area: where it would
// land (the drop hint) and the deadline and estimate it hands on when it is dropped there. A task
// without an estimate lands as 30 minutes long.
class TaskCarry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(bool carrying READ carrying NOTIFY carryingChanged)
    Q_PROPERTY(Todo todo READ todo NOTIFY carryingChanged)
    Q_PROPERTY(int length READ length NOTIFY carryingChanged)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoverChanged)
    Q_PROPERTY(int day READ day NOTIFY hoverChanged)
    Q_PROPERTY(int minute READ minute NOTIFY hoverChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hoverChanged)

public:
    static constexpr int assumedLength = 30;

    using QObject::QObject;

    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight);
    bool carrying() const { return m_carrying; }
    const Todo &todo() const { return m_todo; }
    // Length in minutes of the task carried: its estimate, or 30.
    int length() const { return m_length; }
    // Over the hour area: the task would land on shown day `day` at `minute`.
    bool hovering() const { return m_hovering; }
    int day() const { return m_day; }
    int minute() const { return m_minute; }
    // The drop hint's "14:00 - 14:30"; its end can read 24:00.
    QString hintText() const;

    // Picks up a task the person may edit; false for one they may only read.
    Q_INVOKABLE bool pickUp(const Todo &todo);
    // The pointer is over shown day `day`, `y` pixels below the hour area's 00:00.
    Q_INVOKABLE void hoverAt(int day, double y);
    // The pointer has left the hour area.
    Q_INVOKABLE void leave();
    // Lets go: over the hour area the task is handed on to land at the hovered time of that day
    // of the plan; elsewhere nothing happens.
    Q_INVOKABLE void drop(const WeekPlan &plan);

Q_SIGNALS:
    void hourHeightChanged();
    void carryingChanged();
    void hoverChanged();
    // The task is to be due at `deadline` with an estimate of `minutes`.
    void reschedule(const Todo &todo, const QDateTime &deadline, int minutes);

private:
    void setHover(bool hovering, int day, int minute);

    double m_hourHeight = 56;
    bool m_carrying = false;
    Todo m_todo;
    int m_length = assumedLength;
    bool m_hovering = false;
    int m_day = 0;
    int m_minute = 0;
};
