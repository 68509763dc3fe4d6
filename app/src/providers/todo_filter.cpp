/*
 * Decides which tasks each list filter shows. apply keeps the input order, and for All it returns
 * the input untouched without calling passes.
 */
#include "providers/todo_filter.h"

namespace TodoFilter {

bool passes(Value filter, const Todo &todo, const QDateTime &now)
{
    switch (filter) {
    case All:
        return true;
    case Today:
        // A task without a due date never passes Today, and the time of day in now is ignored.
        return !todo.completed() && todo.dueDate() && *todo.dueDate() == now.date();
    case Active:
        return !todo.completed();
    case Completed:
        return todo.completed();
    }
    return true;
}

QList<Todo> apply(Value filter, const QList<Todo> &todos, const QDateTime &now)
{
    if (filter == All)
        return todos;
    QList<Todo> shown;
    for (const Todo &todo : todos) {
        if (passes(filter, todo, now))
            shown.append(todo);
    }
    return shown;
}

} // namespace TodoFilter
