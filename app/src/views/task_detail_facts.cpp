/*
 * Words the task detail's due line, work window and reminders with the default QLocale. The late
 * mark is the only part that needs the moment passed in.
 */
#include "views/task_detail_facts.h"

#include "models/task_window.h"

#include <QLocale>
#include <QVariantMap>

QString TaskDetailFacts::due(const Todo &todo, const QDateTime &now)
{
    if (!todo.dueDate())
        return {};
    // QLocale() is the default locale, so the day and month names follow it.
    QString text = QLocale().toString(*todo.dueDate(), QStringLiteral("ddd d MMM yyyy"));
    if (const std::optional<QString> time = todo.dueTimeLabel())
        text += QStringLiteral(" at ") + *time;
    if (isLate(todo, now))
        text += QStringLiteral("  ·  late");
    return text;
}

QString TaskDetailFacts::when(const Todo &todo)
{
    const std::optional<TaskWindow> window = windowFor(todo);
    if (!window)
        return {};
    const QLocale locale;
    QString text = locale.toString(window->start(), QStringLiteral("ddd d MMM, HH:mm")) + QStringLiteral(" to ")
                 + locale.toString(window->end(), QStringLiteral("HH:mm"));
    // Either assumption alone adds the mark.
    if (window->timeAssumed() || window->lengthAssumed())
        text += QStringLiteral("  (assumed)");
    return text;
}

QVariantList TaskDetailFacts::reminderLines(const Todo &todo)
{
    const QList<Reminder> &reminders = todo.reminders();
    QVariantList lines;
    for (qsizetype index = 0; index < reminders.size(); ++index) {
        // Each label depends on the reminder's index and the total count, passed to
        // Reminder::labelFor.
        lines.append(QVariantMap {
            { QStringLiteral("when"), QLocale().toString(reminders.at(index).remindAt(), QStringLiteral("ddd d MMM, HH:mm")) },
            { QStringLiteral("label"), Reminder::labelFor(index, reminders.size()) } });
    }
    return lines;
}
