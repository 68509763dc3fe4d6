/*
 * Turns the open tasks into what the widget shows. sortTasks orders them, pagesOf splits the
 * ordered list into named pages of at most four tasks, and subtitleOf builds each task's second
 * line. pagesOf keeps whatever order it is given, so sorting has to happen before paging.
 */
#include "services/widget_pages.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace widget {

namespace {

// The due moment when the task has a due time, else its due day; none when undated.
std::optional<QDateTime> dateKey(const Todo &todo)
{
    if (const std::optional<QDateTime> due = todo.dueAt())
        return due;
    if (todo.dueDate())
        return todo.dueDate()->startOfDay();
    return std::nullopt;
}

// -1, 0 or 1: dated before undated, earlier before later.
int compareDates(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    // For example, 3 March against 5 March gives -1, the reverse gives 1, two undated tasks give
    // 0, and a dated task against an undated one gives -1.
    if (a && b)
        return *a < *b ? -1 : (*b < *a ? 1 : 0);
    if (a)
        return -1;
    return b ? 1 : 0;
}

QList<Todo> firstOf(const QList<Todo> &todos)
{
    // A list shorter than four tasks is returned whole.
    return todos.mid(0, tasksPerPage);
}

} // namespace

void sortTasks(QList<Todo> &todos, WidgetSort::Value sort)
{
    if (sort == WidgetSort::None)
        return;
    // The date keys are worked out once, not at every comparison.
    QList<std::pair<std::optional<QDateTime>, Todo>> keyed;
    keyed.reserve(todos.size());
    for (const Todo &todo : std::as_const(todos))
        keyed.append({dateKey(todo), todo});
    // Urgency: priority 3 due tomorrow comes before priority 2 due today, and equal priorities are
    // ordered by date. Deadline: earlier dates come first, two undated tasks are ordered by higher
    // priority, and two tasks with the same date keep their input order because the sort is
    // stable.
    std::stable_sort(keyed.begin(), keyed.end(), [sort](const auto &a, const auto &b) {
        const int byDate = compareDates(a.first, b.first);
        const qint64 pa = a.second.priority();
        const qint64 pb = b.second.priority();
        if (sort == WidgetSort::Urgency)
            return pa != pb ? pa > pb : byDate < 0;
        if (byDate != 0)
            return byDate < 0;
        return !a.first && !b.first && pa > pb;
    });
    // The key pairs carry copies of the tasks, so the sorted order is written back into the
    // caller's list one slot at a time.
    for (qsizetype i = 0; i < keyed.size(); ++i)
        todos[i] = keyed[i].second;
}

QList<Page> pagesOf(const QList<Todo> &open)
{
    // The "All" page takes the first four tasks of the whole list, grouped and ungrouped alike.
    QList<Page> pages{{QStringLiteral("All"), firstOf(open)}};
    QSet<qint64> seen;
    QList<Todo> ungrouped;
    for (const Todo &todo : open) {
        if (!todo.categoryId()) {
            ungrouped.append(todo);
            continue;
        }
        const qint64 group = *todo.categoryId();
        // Once eight pages exist, no new group page is added. For example, seven groups fill the
        // limit together with "All", so "Ungrouped" is left out.
        if (seen.contains(group) || pages.size() >= pageLimit)
            continue;
        seen.insert(group);
        QList<Todo> members;
        // Members are gathered in list order, so each group page shows the group's first four
        // tasks as sorted.
        for (const Todo &other : open) {
            if (other.categoryId() == group && members.size() < tasksPerPage)
                members.append(other);
        }
        // A group without a name is titled "Group".
        pages.append({todo.categoryName().value_or(QStringLiteral("Group")), members});
    }
    if (!ungrouped.isEmpty() && pages.size() < pageLimit)
        pages.append({QStringLiteral("Ungrouped"), firstOf(ungrouped)});
    return pages;
}

QString subtitleOf(const Todo &todo, QDate today)
{
    QStringList parts;
    if (!todo.dueDate()) {
        if (todo.categoryName())
            parts.append(*todo.categoryName());
    } else {
        // For example, today 3 March and due 5 March gives 2 days, so the day part is the locale's
        // short month and day rather than a word.
        const qint64 days = today.daysTo(*todo.dueDate());
        parts.append(days < 0    ? QStringLiteral("Overdue")
                     : days == 0 ? QStringLiteral("Today")
                     : days == 1 ? QStringLiteral("Tomorrow")
                                 : QLocale().toString(*todo.dueDate(), QStringLiteral("MMM d")));
        if (const std::optional<QString> time = todo.dueTimeLabel())
            parts.append(*time);
    }
    // A dated task always has a day part, so "No due date" appears only for an undated task that
    // has no group name.
    return parts.isEmpty() ? QStringLiteral("No due date") : parts.join(QStringLiteral(" · "));
}

} // namespace widget
