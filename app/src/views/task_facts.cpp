/*
 * Words a task's list labels and the single sentence a screen reader speaks for it. Dates go
 * through englishDates() with the fixed "MMM d" format. spoken() joins the parts that apply with
 * commas, in a fixed order from the title to "done".
 */
#include "views/task_facts.h"

#include "models/durations.h"
#include "models/task_window.h"
#include "views/english_dates.h"

#include <QLocale>
#include <QStringList>

namespace {


// "today", "tomorrow", "yesterday", or the day as "Mar 4".
QString spokenDay(QDate day, QDate today)
{
    // daysTo is signed: a due date two days ahead gives 2 and falls to the "Mar 4" form, while the
    // day before today gives -1 and reads "yesterday".
    const qint64 offset = today.daysTo(day);
    if (offset == 0)
        return QStringLiteral("today");
    if (offset == 1)
        return QStringLiteral("tomorrow");
    if (offset == -1)
        return QStringLiteral("yesterday");
    return englishDates().toString(day, QStringLiteral("MMM d"));
}

} // namespace

bool TaskFacts::isLate(const Todo &todo, const QDateTime &now)
{
    // The leading :: calls the free isLate, not this static member of the same name, which would
    // call itself.
    return ::isLate(todo, now);
}

QString TaskFacts::dueLabel(const Todo &todo, const QDateTime &now)
{
    if (!todo.dueDate())
        return {};
    QString label = englishDates().toString(*todo.dueDate(), QStringLiteral("MMM d"));
    if (const auto time = todo.dueTimeLabel())
        label += QStringLiteral(" · ") + *time;
    if (isLate(todo, now))
        label += QStringLiteral(" · late");
    return label;
}

QString TaskFacts::estimateLabel(const Todo &todo)
{
    return formatDuration(todo.estimatedMinutes());
}

QString TaskFacts::spoken(const Todo &todo, const QDateTime &now)
{
    QStringList parts { todo.title() };
    // An empty priority label adds nothing; a label such as "High" becomes "high priority".
    if (!todo.priorityLabel().isEmpty())
        parts.append(todo.priorityLabel().toLower() + QStringLiteral(" priority"));
    if (todo.dueDate()) {
        QString due = QStringLiteral("due ") + spokenDay(*todo.dueDate(), now.date());
        if (const auto time = todo.dueTimeLabel())
            due += QLatin1Char(' ') + *time;
        parts.append(due);
        if (isLate(todo, now))
            parts.append(QStringLiteral("late"));
    }
    const QString estimate = estimateLabel(todo);
    if (!estimate.isEmpty())
        parts.append(QStringLiteral("estimate ") + estimate);
    if (todo.categoryName())
        parts.append(QStringLiteral("in ") + *todo.categoryName());
    // Only one of the two is added: with an owner name, "shared" is left out.
    if (todo.ownerName())
        parts.append(QStringLiteral("from ") + *todo.ownerName());
    else if (todo.isShared())
        parts.append(QStringLiteral("shared"));
    if (!todo.canEdit())
        parts.append(QStringLiteral("view only"));
    if (todo.completed())
        parts.append(QStringLiteral("done"));
    // A task "Pay rent" due tomorrow, with no priority, time, category, owner or sharing, an empty
    // estimate label, editable and not done, reads "Pay rent, due tomorrow".
    return parts.join(QStringLiteral(", "));
}

QString TaskFacts::readOnlyNotice(const Todo &todo)
{
    // Without an owner name the notice names no one.
    if (!todo.ownerName())
        return QStringLiteral("Shared with you as view-only.");
    return *todo.ownerName() + QStringLiteral(" shared this with you as view-only.");
}
