/*
 * Holds the SQL for tasks and their reminders, binding every value positionally. An empty optional
 * becomes a null QVariant and is stored as NULL; dates are stored as ISO text, times as "HH:mm:ss"
 * text, and instants as milliseconds since the epoch. Updates build their SET list from only the
 * keys a change carries. Deletions first collect the stored attachment names, because the
 * cascading deletes take the attachment rows away.
 */
#include "tasks/task_store.h"

#include "storage/database.h"
#include "tasks/task_fields.h"

namespace kelvory::server {

namespace {

QVariant dateValue(const std::optional<QDate> &date)
{
    return date ? QVariant(date->toString(Qt::ISODate)) : QVariant();
}

QVariant timeValue(const std::optional<QTime> &time)
{
    // Seconds are always written, e.g. 9:05 becomes "09:05:00".
    return time ? QVariant(time->toString(QStringLiteral("HH:mm:ss"))) : QVariant();
}

// Collects the first column of every row, in row order.
QStringList storedNames(QSqlQuery &&rows)
{
    QStringList names;
    while (rows.next())
        names.append(rows.value(0).toString());
    return names;
}

} // namespace

qint64 createTask(const Database &db, qint64 ownerId, const TaskFields &fields)
{
    // created_at comes from the server's clock in milliseconds; insertedId() reads the id from
    // RETURNING.
    return insertedId(db.run(
        QStringLiteral("INSERT INTO todos (owner_id, category_id, title, notes, priority, due_date, "
                       "due_time, estimated_minutes, auto_complete, completed, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        { ownerId, optionalValue(fields.groupId), nonNullText(fields.title), nonNullText(fields.notes), fields.priority,
            dateValue(fields.dueDate), timeValue(fields.dueTime), optionalValue(fields.estimatedMinutes),
            fields.autoComplete, fields.completed, QDateTime::currentMSecsSinceEpoch() }));
}

void updateTask(const Database &db, qint64 taskId, const TaskChanges &changes, std::optional<qint64> ownerId)
{
    QStringList assignments;
    QVariantList values;
    auto set = [&](const char *column, const QVariant &value) {
        assignments.append(QStringLiteral("%1 = ?").arg(QLatin1String(column)));
        values.append(value);
    };
    if (changes.title)
        set("title", *changes.title);
    if (changes.notes)
        set("notes", *changes.notes);
    // An inner nullopt binds NULL, which takes the task out of its group.
    if (changes.group)
        set("category_id", optionalValue(*changes.group));
    if (ownerId)
        set("owner_id", *ownerId);
    if (changes.priority)
        set("priority", *changes.priority);
    if (changes.dueDate)
        set("due_date", dateValue(*changes.dueDate));
    if (changes.dueTime)
        set("due_time", timeValue(*changes.dueTime));
    if (changes.estimatedMinutes)
        set("estimated_minutes", optionalValue(*changes.estimatedMinutes));
    if (changes.autoComplete)
        set("auto_complete", *changes.autoComplete);
    if (changes.completed)
        set("completed", *changes.completed);
    // Nothing was sent, so no statement runs; an empty SET list would not be valid SQL.
    if (assignments.isEmpty())
        return;
    // The id is appended last to match the WHERE placeholder that follows all the SET
    // placeholders.
    values.append(taskId);
    // Column names come only from the literals above; every value is bound.
    db.run(QStringLiteral("UPDATE todos SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))), values);
}

qint64 taskOwner(const Database &db, qint64 taskId)
{
    QSqlQuery owner = db.run(QStringLiteral("SELECT owner_id FROM todos WHERE id = ?"), { taskId });
    // No row, no owner: 0.
    return owner.next() ? owner.value(0).toLongLong() : 0;
}

bool hasTimeWithoutDate(const Database &db, qint64 taskId)
{
    // False for a missing task as well as for a consistent one.
    return db
        .run(QStringLiteral("SELECT 1 FROM todos WHERE id = ? AND due_time IS NOT NULL AND due_date IS NULL"),
            { taskId })
        .next();
}

qint64 addReminder(const Database &db, qint64 taskId, const QDateTime &remindAt)
{
    return insertedId(db.run(QStringLiteral("INSERT INTO reminders (todo_id, remind_at) VALUES (?, ?) RETURNING id"),
        { taskId, remindAt.toMSecsSinceEpoch() }));
}

void replaceReminders(const Database &db, qint64 taskId, const QList<QDateTime> &instants)
{
    // Delete then insert; an empty list leaves the task with no reminders.
    db.run(QStringLiteral("DELETE FROM reminders WHERE todo_id = ?"), { taskId });
    for (const QDateTime &instant : instants)
        addReminder(db, taskId, instant);
}

QStringList deleteTask(const Database &db, qint64 taskId)
{
    const QStringList files
        = storedNames(db.run(QStringLiteral("SELECT stored_name FROM attachments WHERE todo_id = ?"), { taskId }));
    // Reminders, attachments, shares and the link of the task go with it by cascade.
    db.run(QStringLiteral("DELETE FROM todos WHERE id = ?"), { taskId });
    return files;
}

QStringList removeTaskData(const Database &db, qint64 userId)
{
    const QStringList files
        = storedNames(db.run(QStringLiteral("SELECT a.stored_name FROM attachments a "
                                            "JOIN todos t ON t.id = a.todo_id WHERE t.owner_id = ?"),
            { userId }));
    // Reminders, attachments, shares and links of the tasks and groups go with them by cascade.
    db.run(QStringLiteral("DELETE FROM shares WHERE user_id = ?"), { userId });
    db.run(QStringLiteral("DELETE FROM todos WHERE owner_id = ?"), { userId });
    db.run(QStringLiteral("DELETE FROM categories WHERE owner_id = ?"), { userId });
    return files;
}

} // namespace kelvory::server
