#pragma once

#include "models/todo.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The facts the task detail shows, worded from the task and the moment it is drawn.
class TaskDetailFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "Tue 4 Mar 2025", then " at 09:30" with a due time and "  ·  late" when late; empty
    // without a due date.
    Q_INVOKABLE static QString due(const Todo &todo, const QDateTime &now);
    // "Tue 4 Mar, 16:30 to 17:00", then "  (assumed)" when the time or the length was assumed;
    // empty for a task with no window.
    Q_INVOKABLE static QString when(const Todo &todo);
    // One map a reminder, in the task's order: when ("Tue 4 Mar, 09:30") and label.
    Q_INVOKABLE static QVariantList reminderLines(const Todo &todo);
};
