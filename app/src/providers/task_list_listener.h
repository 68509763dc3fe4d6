#pragma once

#include "models/todo.h"

#include <QList>

// Receives the whole task list after every successful load or change of it, so reminders and
// the home-screen widget mirror the list last fetched. Called on the user-interface thread; an
// implementation must not block and must not let a failure escape.
class TaskListListener
{
public:
    virtual ~TaskListListener() = default;
    virtual void tasksPublished(const QList<Todo> &todos) = 0;
};
