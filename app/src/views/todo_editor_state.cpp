#include "views/todo_editor_state.h"

#include "models/durations.h"
#include "providers/failure_message.h"
#include "providers/todo_provider.h"
#include "views/keyed_list_model.h"

#include <QLocale>
#include <QVariantMap>

#include <algorithm>

namespace {

// The stored due time read the editor's way: the hour is the first piece (0 when it is not a
// number), the minute the second (0 when missing or not a number); seconds are ignored.
std::optional<QTime> editorDueTime(const Todo &todo)
{
    // Traced: "09:30:15" gives 09:30, "9" gives 09:00, "x:15" gives 00:15, and "25:00" makes an
    // invalid QTime, so the result is none.
    if (!todo.dueTime())
        return std::nullopt;
    const QStringList pieces = todo.dueTime()->split(u':');
    const int hour = pieces.value(0).toInt();
    const int minute = pieces.size() >= 2 ? pieces.at(1).toInt() : 0;
    const QTime time(hour, minute);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// Sorts ascending, then drops moments that compare equal, so the list holds each instant once.
void sortUnique(QList<QDateTime> &moments)
{
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
}

// A missing id becomes a variant holding nullptr, which QML reads as null, rather than an invalid
// variant.
QVariant optionalId(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}

} // namespace

TodoEditorState::TodoEditorState(QObject *parent) : QObject(parent) { }

void TodoEditorState::setTodos(TodoProvider *todos)
{
    // Setting the same provider again does nothing; a different one drops every connection from
    // the old category model to this object first.
    if (m_todos == todos)
        return;
    if (m_todos)
        m_todos->categoryModel()->disconnect(this);
    m_todos = todos;
    if (todos) {
        // Any row or data change in the category model may change the list groupChoices builds, so
        // each one announces it.
        const auto announce = [this] { Q_EMIT groupChoicesChanged(); };
        KeyedListModel *groups = todos->categoryModel();
        connect(groups, &QAbstractItemModel::rowsInserted, this, announce);
        connect(groups, &QAbstractItemModel::rowsRemoved, this, announce);
        connect(groups, &QAbstractItemModel::rowsMoved, this, announce);
        connect(groups, &QAbstractItemModel::dataChanged, this, announce);
        connect(groups, &QAbstractItemModel::modelReset, this, announce);
    }
    Q_EMIT todosChanged();
    Q_EMIT groupChoicesChanged();
}

QVariant TodoEditorState::todo() const
{
    return m_todo ? QVariant::fromValue(*m_todo) : QVariant();
}

void TodoEditorState::setTodo(const QVariant &todo)
{
    if (todo.canConvert<Todo>() && !todo.isNull())
        m_todo = todo.value<Todo>();
    else
        m_todo.reset();
    Values start;
    if (m_todo) {
        start.title = m_todo->title();
        start.notes = m_todo->notes();
        start.estimate = formatDuration(m_todo->estimatedMinutes());
        start.priority = int(m_todo->priority());
        start.categoryId = m_todo->categoryId();
        start.dueDate = m_todo->dueDate().value_or(QDate());
        start.dueTime = editorDueTime(*m_todo);
        start.autoComplete = m_todo->autoComplete();
        for (const Reminder &reminder : m_todo->reminders())
            start.reminders.append(reminder.remindAt());
    }
    // The snapshot is taken before setValues, so changed() reads false right after opening.
    m_opened = start;
    setValues(std::move(start));
    setError({});
    Q_EMIT todoChanged();
    // groupChoices depends on m_todo for its fallback entry, so it is announced too.
    Q_EMIT groupChoicesChanged();
}

QString TodoEditorState::heading() const
{
    // Read-only is checked first because every read-only task is also an edit.
    if (readOnly())
        return QStringLiteral("Task details");
    return isEdit() ? QStringLiteral("Edit task") : QStringLiteral("New task");
}

QString TodoEditorState::viewOnlyLine() const
{
    if (!readOnly())
        return {};
    // readOnly() holds only when m_todo is set, so dereferencing it here is covered.
    if (m_todo->ownerName())
        return *m_todo->ownerName() + QStringLiteral(" shared this with you as view-only.");
    return QStringLiteral("Shared with you as view-only.");
}

QString TodoEditorState::saveLabel() const
{
    return isEdit() ? QStringLiteral("Save changes") : QStringLiteral("Add task");
}

void TodoEditorState::setValues(Values values)
{
    if (values == m_values)
        return;
    // Compared before the move, since m_values is overwritten next.
    const bool remindersDiffer = values.reminders != m_values.reminders;
    m_values = std::move(values);
    Q_EMIT valuesChanged();
    if (remindersDiffer)
        Q_EMIT remindersChanged();
}

void TodoEditorState::setTitle(const QString &title)
{
    Values next = m_values;
    next.title = title;
    setValues(std::move(next));
}

void TodoEditorState::setNotes(const QString &notes)
{
    Values next = m_values;
    next.notes = notes;
    setValues(std::move(next));
}

void TodoEditorState::setEstimate(const QString &estimate)
{
    Values next = m_values;
    next.estimate = estimate;
    setValues(std::move(next));
}

QString TodoEditorState::estimateProblem() const
{
    try {
        // The parsed value is thrown away; only whether the text reads matters here.
        parseDuration(m_values.estimate);
    } catch (const DurationFormatError &error) {
        return error.message();
    }
    return {};
}

void TodoEditorState::setPriority(int priority)
{
    Values next = m_values;
    // Out-of-range values are pulled in: 0 becomes 1 and 5 becomes 3.
    next.priority = std::clamp(priority, 1, 3);
    setValues(std::move(next));
}

QVariant TodoEditorState::categoryId() const
{
    return optionalId(m_values.categoryId);
}

void TodoEditorState::setCategoryId(const QVariant &id)
{
    Values next = m_values;
    next.categoryId = id.isNull() || !id.isValid() ? std::nullopt : std::optional(id.toLongLong());
    setValues(std::move(next));
}

QVariantList TodoEditorState::groupChoices() const
{
    QVariantList choices { QVariantMap { { QStringLiteral("id"), QVariant::fromValue(nullptr) },
                                         { QStringLiteral("label"), QStringLiteral("No group") },
                                         { QStringLiteral("color"), QColor() } } };
    if (!m_todos)
        return choices;
    bool ownGroupListed = false;
    for (const Category &group : m_todos->categories()) {
        const bool own = m_values.categoryId == group.id();
        // Groups the person may not change are hidden, unless the task is already in one, so the
        // current choice stays listed.
        if (!group.canEdit() && !own)
            continue;
        ownGroupListed = ownGroupListed || own;
        choices.append(QVariantMap { { QStringLiteral("id"), group.id() },
                                     { QStringLiteral("label"), group.pathLabel() },
                                     { QStringLiteral("color"), group.colorValue() } });
    }
    // A group that is not among the loaded ones (gone, or not yet loaded) is still shown by the
    // task's own group name, so the choice never silently moves the task out of it.
    if (m_values.categoryId && !ownGroupListed) {
        // The task's stored name and colour are used only when the missing id is the task's own
        // group. Any other id shows as "Unknown group".
        const bool ownTask = m_todo && m_todo->categoryId() == m_values.categoryId;
        const QString name = ownTask && m_todo->categoryName() ? *m_todo->categoryName() : QStringLiteral("Unknown group");
        choices.append(QVariantMap { { QStringLiteral("id"), *m_values.categoryId },
                                     { QStringLiteral("label"), name },
                                     { QStringLiteral("color"), ownTask ? m_todo->categoryColorValue() : QColor(0xFF94A3B8) } });
    }
    return choices;
}

void TodoEditorState::setDueDate(const QDate &date)
{
    Values next = m_values;
    next.dueDate = date;
    setValues(std::move(next));
}

QDateTime TodoEditorState::dueDay() const
{
    // Without a due date the picker opens on the current date and time.
    return m_values.dueDate.isValid() ? QDateTime(m_values.dueDate, QTime(12, 0)) : QDateTime::currentDateTime();
}

void TodoEditorState::pickDueDay(const QDateTime &day)
{
    // An invalid moment is ignored, so the due date stays as it was.
    if (day.isValid())
        setDueDate(day.date());
}

void TodoEditorState::setDueTime(int hour, int minute)
{
    Values next = m_values;
    const QTime time(hour, minute);
    // An impossible time, such as 24:00, clears the due time but keeps the due date.
    next.dueTime = time.isValid() ? std::optional(time) : std::nullopt;
    setValues(std::move(next));
}

void TodoEditorState::clearDue()
{
    Values next = m_values;
    next.dueDate = QDate();
    next.dueTime.reset();
    setValues(std::move(next));
}

QString TodoEditorState::dueDateLabel() const
{
    // The pattern is fixed, while QLocale() supplies the day and month names.
    return m_values.dueDate.isValid() ? QLocale().toString(m_values.dueDate, QStringLiteral("ddd, MMM d"))
                                      : QStringLiteral("Date");
}

QString TodoEditorState::dueTimeLabel() const
{
    return m_values.dueTime ? QLocale().toString(*m_values.dueTime, QLocale::ShortFormat) : QStringLiteral("Time");
}

std::optional<QString> TodoEditorState::dueTimeText() const
{
    if (!m_values.dueTime)
        return std::nullopt;
    // Zero-padded 24-hour text: 9:05 becomes "09:05". doSave sends this form.
    return m_values.dueTime->toString(QStringLiteral("HH:mm"));
}

void TodoEditorState::setAutoComplete(bool on)
{
    Values next = m_values;
    next.autoComplete = on;
    setValues(std::move(next));
}

void TodoEditorState::tapChip(const QString &chip)
{
    setEstimate(chipSelected(chip) ? QString() : chip);
}

bool TodoEditorState::chipSelected(const QString &chip) const
{
    // Only surrounding spaces are ignored, so " 1h " counts as chip "1h" selected, and tapping it
    // clears the estimate.
    return m_values.estimate.trimmed() == chip;
}

QVariantList TodoEditorState::reminderRows() const
{
    // Read once, so every row is judged against the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    const qsizetype count = m_values.reminders.size();
    QVariantList rows;
    rows.reserve(count);
    for (qsizetype index = 0; index < count; ++index) {
        const QDateTime &at = m_values.reminders.at(index);
        const bool passed = at < now;
        // Labels come from Reminder::labelFor by position and count, so every label can shift when
        // a reminder is added or removed.
        QString when = QLocale().toString(at, QStringLiteral("ddd, MMM d · HH:mm"));
        if (passed)
            when += QStringLiteral("  (already passed)");
        rows.append(QVariantMap { { QStringLiteral("at"), at },
                                  { QStringLiteral("label"), Reminder::labelFor(index, count) },
                                  { QStringLiteral("when"), when },
                                  { QStringLiteral("passed"), passed } });
    }
    return rows;
}

QDateTime TodoEditorState::suggestedReminder() const
{
    // The task's stored due moment wins over any due date or time edited in the form. A task due
    // at 14:00 suggests 13:00.
    if (m_todo && m_todo->dueAt())
        return m_todo->dueAt()->addSecs(-3600);
    if (m_values.dueDate.isValid() && m_values.dueTime)
        return QDateTime(m_values.dueDate, *m_values.dueTime).addSecs(-3600);
    return QDateTime(QDate::currentDate().addDays(1), QTime(9, 0));
}

void TodoEditorState::addReminder(const QDateTime &moment)
{
    // An invalid moment or an exact duplicate leaves the values untouched, so no signal fires.
    if (!moment.isValid() || m_values.reminders.contains(moment))
        return;
    Values next = m_values;
    next.reminders.append(moment);
    sortUnique(next.reminders);
    setValues(std::move(next));
}

void TodoEditorState::changeReminder(int index, const QDateTime &moment)
{
    if (!moment.isValid() || index < 0 || index >= m_values.reminders.size())
        return;
    Values next = m_values;
    // After sorting, the changed reminder may move to another index. If it lands on an existing
    // instant, the list shrinks: [09:00, 10:00] with index 1 set to 09:00 becomes [09:00].
    next.reminders[index] = moment;
    sortUnique(next.reminders);
    setValues(std::move(next));
}

void TodoEditorState::removeReminder(int index)
{
    if (index < 0 || index >= m_values.reminders.size())
        return;
    Values next = m_values;
    next.reminders.removeAt(index);
    setValues(std::move(next));
}

bool TodoEditorState::changed() const
{
    // Compares every field, including the order of reminders.
    return m_values != m_opened;
}

void TodoEditorState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void TodoEditorState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void TodoEditorState::save()
{
    // A save already running, a read-only task or a missing provider makes the call a no-op, and
    // no error is shown.
    if (m_saving || readOnly() || !m_todos)
        return;
    if (m_values.title.trimmed().isEmpty()) {
        setError(QStringLiteral("Give your task a title."));
        return;
    }
    std::optional<qint64> estimate;
    try {
        // The estimate is parsed again here so the value sent matches the text at save time.
        estimate = parseDuration(m_values.estimate);
    } catch (const DurationFormatError &error) {
        setError(error.message());
        return;
    }
    setSaving(true);
    setError({});
    // The coroutine is not awaited; its outcome arrives later through saving, error and saved().
    doSave(estimate);
}

QCoro::Task<> TodoEditorState::doSave(std::optional<qint64> estimate)
{
    // Taken before the first co_await so that, after resuming, the code can tell whether the
    // editor or the provider was destroyed meanwhile.
    QPointer<TodoEditorState> self(this);
    QPointer<TodoProvider> todos = m_todos;
    const std::optional<QDate> dueDate = m_values.dueDate.isValid() ? std::optional(m_values.dueDate) : std::nullopt;
    std::exception_ptr failure;
    try {
        if (m_todo) {
            TodoUpdate changes;
            changes.title = m_values.title.trimmed();
            changes.notes = m_values.notes.trimmed();
            changes.priority = m_values.priority;
            changes.categoryId = m_values.categoryId;
            // Each clear flag is set when its value is none, so an emptied field is sent as a
            // clear alongside the empty value.
            changes.clearCategory = !m_values.categoryId;
            changes.dueDate = dueDate;
            changes.clearDueDate = !dueDate;
            changes.dueTime = dueTimeText();
            changes.clearDueTime = !m_values.dueTime;
            changes.estimatedMinutes = estimate;
            changes.clearEstimate = !estimate;
            changes.autoComplete = m_values.autoComplete;
            changes.reminderTimes = m_values.reminders;
            co_await todos->editTodo(m_todo->id(), std::move(changes));
        } else {
            NewTodo values;
            values.title = m_values.title.trimmed();
            values.notes = m_values.notes.trimmed();
            values.priority = m_values.priority;
            values.categoryId = m_values.categoryId;
            values.dueDate = dueDate;
            values.dueTime = dueTimeText();
            values.estimatedMinutes = estimate;
            values.autoComplete = m_values.autoComplete;
            values.reminderTimes = m_values.reminders;
            co_await todos->addTodo(std::move(values));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // If the editor is gone, the coroutine ends without touching any member.
    if (!self)
        co_return;
    if (failure) {
        setSaving(false);
        setError(failureMessage(failure));
        co_return;
    }
    // Stays saving until the sheet has closed.
    Q_EMIT saved();
}
