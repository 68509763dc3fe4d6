#pragma once

#include "models/todo.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts a task's tile shows and says, chosen by the task's state and the moment.
class TaskFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static bool isLate(const Todo &todo, const QDateTime &now);
    // "Mar 4", then " · 09:30" with a due time and " · late" when late; empty without a due date.
    Q_INVOKABLE static QString dueLabel(const Todo &todo, const QDateTime &now);
    // The estimate in its compact form; empty without one.
    Q_INVOKABLE static QString estimateLabel(const Todo &todo);
    // What a screen reader says of the tile: "Buy milk, high priority, due today 09:30, late".
    Q_INVOKABLE static QString spoken(const Todo &todo, const QDateTime &now);
    // The brief message shown when a view-only task is ticked.
    Q_INVOKABLE static QString readOnlyNotice(const Todo &todo);
};
