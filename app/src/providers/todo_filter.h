#pragma once

#include "models/todo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The list filter of the task screens, labelled "All", "Today", "Active" and "Completed".
namespace TodoFilter {
Q_NAMESPACE
QML_ELEMENT

enum Value { All, Today, Active, Completed };
Q_ENUM_NS(Value)

// Whether a task is shown under the filter. Today: open and due on now's calendar day.
bool passes(Value filter, const Todo &todo, const QDateTime &now);

// The tasks that pass, in the order given; All gives the list itself.
QList<Todo> apply(Value filter, const QList<Todo> &todos, const QDateTime &now);

} // namespace TodoFilter
