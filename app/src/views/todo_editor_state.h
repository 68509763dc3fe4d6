#pragma once

#include "models/todo.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>

class TodoProvider;

// The task editor's values and rules. Made once per opened editor: `todo` is set first (none
// for a new task), then the form edits the values through their properties and the reminder
// operations. save() checks the title and the estimate and hands every value to TodoProvider.
class TodoEditorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/todo_provider.h")
    Q_PROPERTY(TodoProvider *todos READ todos WRITE setTodos NOTIFY todosChanged)
    Q_PROPERTY(QVariant todo READ todo WRITE setTodo NOTIFY todoChanged)
    Q_PROPERTY(bool isEdit READ isEdit NOTIFY todoChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY todoChanged)
    Q_PROPERTY(bool canShare READ canShare NOTIFY todoChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY todoChanged)
    Q_PROPERTY(QString viewOnlyLine READ viewOnlyLine NOTIFY todoChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY todoChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY valuesChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY valuesChanged)
    Q_PROPERTY(QString estimate READ estimate WRITE setEstimate NOTIFY valuesChanged)
    Q_PROPERTY(QString estimateProblem READ estimateProblem NOTIFY valuesChanged)
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY valuesChanged)
    Q_PROPERTY(QVariant categoryId READ categoryId WRITE setCategoryId NOTIFY valuesChanged)
    Q_PROPERTY(QVariantList groupChoices READ groupChoices NOTIFY groupChoicesChanged)
    Q_PROPERTY(bool hasDueDate READ hasDueDate NOTIFY valuesChanged)
    Q_PROPERTY(QDateTime dueDay READ dueDay NOTIFY valuesChanged)
    Q_PROPERTY(bool hasDueTime READ hasDueTime NOTIFY valuesChanged)
    Q_PROPERTY(int pickerHour READ pickerHour NOTIFY valuesChanged)
    Q_PROPERTY(int pickerMinute READ pickerMinute NOTIFY valuesChanged)
    Q_PROPERTY(QString dueDateLabel READ dueDateLabel NOTIFY valuesChanged)
    Q_PROPERTY(QString dueTimeLabel READ dueTimeLabel NOTIFY valuesChanged)
    Q_PROPERTY(bool autoComplete READ autoComplete WRITE setAutoComplete NOTIFY valuesChanged)
    Q_PROPERTY(QVariantList reminderRows READ reminderRows NOTIFY remindersChanged)
    Q_PROPERTY(bool changed READ changed NOTIFY valuesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit TodoEditorState(QObject *parent = nullptr);

    TodoProvider *todos() const { return m_todos; }
    void setTodos(TodoProvider *todos);
    QVariant todo() const;
    // Starts the form from the task's values (an invalid or null value: a new task).
    void setTodo(const QVariant &todo);

    bool isEdit() const { return m_todo.has_value(); }
    bool readOnly() const { return m_todo && !m_todo->canEdit(); }
    bool canShare() const { return m_todo && m_todo->access() == QLatin1String("owner"); }
    QString heading() const;
    QString viewOnlyLine() const;
    QString saveLabel() const;

    QString title() const { return m_values.title; }
    void setTitle(const QString &title);
    QString notes() const { return m_values.notes; }
    void setNotes(const QString &notes);
    QString estimate() const { return m_values.estimate; }
    void setEstimate(const QString &estimate);
    // The duration reader's message for the estimate as typed; empty while it reads.
    QString estimateProblem() const;
    int priority() const { return m_values.priority; }
    void setPriority(int priority);
    QVariant categoryId() const;
    void setCategoryId(const QVariant &id);
    // "No group", then every group the person may change, plus the task's own group: maps of
    // id (null for no group), label and colour.
    QVariantList groupChoices() const;
    QDate dueDate() const { return m_values.dueDate; }
    void setDueDate(const QDate &date);
    bool hasDueDate() const { return m_values.dueDate.isValid(); }
    // The due day at local noon, for the date picker; the present moment without a due date.
    QDateTime dueDay() const;
    bool hasDueTime() const { return m_values.dueTime.has_value(); }
    QTime dueTime() const { return m_values.dueTime.value_or(QTime()); }
    // Where the time picker opens: the due time, or the present time of day without one.
    int pickerHour() const { return m_values.dueTime.value_or(QTime::currentTime()).hour(); }
    int pickerMinute() const { return m_values.dueTime.value_or(QTime::currentTime()).minute(); }
    // "Date" or "Tue, Mar 4"; "Time" or the time in the locale's short form.
    QString dueDateLabel() const;
    QString dueTimeLabel() const;
    bool autoComplete() const { return m_values.autoComplete; }
    void setAutoComplete(bool on);
    // One map a reminder: at (the moment), label ("Final reminder"), when ("Tue, Mar 4 · 09:30")
    // and passed (before now, so the row marks it).
    QVariantList reminderRows() const;
    // True once any value differs from what the editor opened with.
    bool changed() const;
    bool saving() const { return m_saving; }
    QString error() const { return m_error; }

    // The due time as "HH:mm", none without one.
    std::optional<QString> dueTimeText() const;
    QList<QDateTime> reminders() const { return m_values.reminders; }

    // The day of a moment picked in QML becomes the due date.
    Q_INVOKABLE void pickDueDay(const QDateTime &day);
    Q_INVOKABLE void setDueTime(int hour, int minute);
    Q_INVOKABLE void clearDue();
    // Sets the estimate to the chip's text, or empties it when the chip is already chosen.
    Q_INVOKABLE void tapChip(const QString &chip);
    Q_INVOKABLE bool chipSelected(const QString &chip) const;
    // Where a new reminder starts: an hour before the task's due moment, else an hour before the
    // due date and time chosen here, else 09:00 tomorrow.
    Q_INVOKABLE QDateTime suggestedReminder() const;
    // Adds a moment unless one at the same instant is already there.
    Q_INVOKABLE void addReminder(const QDateTime &moment);
    // Replaces the reminder at `index`; moments that then coincide are kept once.
    Q_INVOKABLE void changeReminder(int index, const QDateTime &moment);
    Q_INVOKABLE void removeReminder(int index);
    // Checks the title and the estimate, then adds or changes the task. Emits saved() when the
    // service took it; a failure stays in `error` with every value kept.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void todosChanged();
    void todoChanged();
    void valuesChanged();
    // Only when the reminders themselves change: their rows are not rebuilt at each keystroke.
    void remindersChanged();
    void groupChoicesChanged();
    void savingChanged();
    void errorChanged();
    void saved();

private:
    struct Values
    {
        QString title;
        QString notes;
        QString estimate;
        int priority = 2;
        std::optional<qint64> categoryId;
        QDate dueDate;
        std::optional<QTime> dueTime;
        bool autoComplete = false;
        QList<QDateTime> reminders;
        bool operator==(const Values &) const = default;
    };

    void setValues(Values values);
    void setError(const QString &error);
    void setSaving(bool saving);
    QCoro::Task<> doSave(std::optional<qint64> estimate);

    QPointer<TodoProvider> m_todos;
    std::optional<Todo> m_todo;
    Values m_opened;
    Values m_values;
    bool m_saving = false;
    QString m_error;
};
