#pragma once

#include "models/todo.h"
#include "models/week_plan.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Moving a task block of the week grid to another time or day, or stretching it at its top or
// bottom edge, by pointer or keyboard: where the block stands while the gesture runs, and the
// deadline and estimate it hands on when the gesture ends. Offsets are taken from where the
// gesture began, so the block follows the pointer without drift.
class BlockDrag : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(qint64 todoId READ todoId NOTIFY activeChanged)
    Q_PROPERTY(int day READ day NOTIFY placeChanged)
    Q_PROPERTY(double start READ start NOTIFY placeChanged)
    Q_PROPERTY(double end READ end NOTIFY placeChanged)
    Q_PROPERTY(QString timesText READ timesText NOTIFY placeChanged)

public:
    // Shortest task a stretch leaves, in minutes.
    static constexpr int shortestTask = 5;

    using QObject::QObject;

    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight);
    bool active() const { return m_active; }
    // The task being moved; 0 when none is.
    qint64 todoId() const { return m_active ? m_todo.id() : 0; }
    // Index among the shown days of the column the block is over.
    int day() const { return m_day; }
    // Where the block stands, in minutes of the day.
    double start() const { return m_start; }
    double end() const { return m_end; }
    // "14:00 - 15:30"
    QString timesText() const;

    // Starts a gesture on a task block in the column of shown day `dayIndex`. Events and tasks
    // the person may only read are not taken.
    Q_INVOKABLE bool begin(const WeekPlan &plan, int dayIndex, const PlacedTask &placed);
    // The pointer has moved (dx, dy) pixels since the gesture began: the block keeps its length.
    Q_INVOKABLE void moveBy(double dx, double dy, double columnWidth);
    // The top or the bottom edge has been dragged dy pixels since the gesture began.
    Q_INVOKABLE void stretchTopBy(double dy);
    Q_INVOKABLE void stretchBottomBy(double dy);
    // Keyboard steps from where the gesture began: `steps` snap steps later (negative: earlier)
    // and `days` days on; or the bottom edge `steps` snap steps lower.
    Q_INVOKABLE void moveSteps(int steps, int days);
    Q_INVOKABLE void stretchSteps(int steps);
    // Ends the gesture; hands on the new deadline and length when the block stands elsewhere.
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void hourHeightChanged();
    void activeChanged();
    void placeChanged();
    // The task is to be due at `deadline` with an estimate of `minutes`.
    void reschedule(const Todo &todo, const QDateTime &deadline, int minutes);

private:
    void moveMinutes(int minutes, int days);
    void stretchMinutes(int minutes);
    void setPlace(int day, double start, double end);

    double m_hourHeight = 56;
    bool m_active = false;
    Todo m_todo;
    QList<QDateTime> m_days;
    int m_fromDay = 0;
    double m_fromStart = 0;
    double m_fromEnd = 0;
    int m_day = 0;
    double m_start = 0;
    double m_end = 0;
};
