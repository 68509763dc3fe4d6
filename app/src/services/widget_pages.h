#pragma once

#include "models/todo.h"
#include "services/setting_choices.h"

#include <QDate>
#include <QList>
#include <QString>

// What the home-screen widget shows: the open tasks in the person's order, page by page.
namespace widget {

constexpr int pageLimit = 8;
constexpr int tasksPerPage = 4;

struct Page
{
    QString name;
    QList<Todo> todos;
};

// Orders the open tasks as the widget setting asks; `none` keeps the list's order.
void sortTasks(QList<Todo> &todos, WidgetSort::Value sort);

// "All" with the first four, then one page per group in the order its first task comes, then
// "Ungrouped" when there is room: eight pages at most.
QList<Page> pagesOf(const QList<Todo> &open);

// The line under a task: its day word and due time, or its group, or "No due date".
QString subtitleOf(const Todo &todo, QDate today);

} // namespace widget
