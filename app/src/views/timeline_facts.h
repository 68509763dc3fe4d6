#pragma once

#include "models/task_window.h"
#include "models/todo.h"
#include "models/week_plan.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How the timeline's blocks, chips, day heads and undated cards look and read, chosen by the
// item and the present moment.
class TimelineFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The item's colour: an event's own, or the task's group colour.
    Q_INVOKABLE static QColor colour(const PlacedTask &placed);
    // An all-day chip's colour: the alert colour for a late task, slate grey for an event.
    Q_INVOKABLE static QColor chipColour(const PlacedTask &placed, const QDateTime &now);
    // A task that is late at now; events are never late.
    Q_INVOKABLE static bool isLate(const PlacedTask &placed, const QDateTime &now);
    // The item's window holds now.
    Q_INVOKABLE static bool isRunning(const PlacedTask &placed, const QDateTime &now);
    Q_INVOKABLE static bool isCompleted(const PlacedTask &placed);
    // A task the person may move.
    Q_INVOKABLE static bool canEdit(const PlacedTask &placed);
    // "14:00 - 15:30"; joined by " ~" when the due time or the length was assumed.
    Q_INVOKABLE static QString timesText(const TaskWindow &window);
    // What a screen reader says of a block or chip: "Write report, 14:00 to 15:30, late".
    Q_INVOKABLE static QString spoken(const PlacedTask &placed, const QDateTime &now);
    // A day head's weekday, "WED", and what a screen reader says of it, "Wednesday, March 11".
    Q_INVOKABLE static QString headWeekday(const QDateTime &day);
    Q_INVOKABLE static QString spokenDay(const QDateTime &day, const QDateTime &now);
    // The day is the day of now.
    Q_INVOKABLE static bool isToday(const QDateTime &day, const QDateTime &now);
    // An undated card's second line: "High", and " · Work" with a group.
    Q_INVOKABLE static QString undatedDetail(const Todo &todo);
};
