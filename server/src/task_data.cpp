/*
 * Writes and removes task data rows through the caller's Database handle. Each insert ends in
 * RETURNING id, which insertedId turns into the new row's id, and stamps created_at in
 * milliseconds since the epoch. Group shares and task shares go through one helper that differs
 * only in the item column. Attachment files live outside the database, so removeTaskData returns
 * their stored names instead of deleting the files.
 */
#include "task_data.h"

#include "attachment_files.h"
#include "database.h"
#include "link_keys.h"
#include "users.h"

#include <stdexcept>

namespace kelvory::server {

namespace {

// `column` is spliced into the SQL text, so it must be one of the two fixed names that shareGroup
// and shareTask pass. The person is matched by emailKey(email), not by the raw address.
qint64 shareItem(
    const Database &db, qint64 ownerId, const char *column, qint64 itemId, const QString &email, const QString &access)
{
    QSqlQuery account = db.run(QStringLiteral("SELECT id FROM users WHERE email_key = ?"), { emailKey(email) });
    const QVariant userId = account.next() ? account.value(0) : QVariant();
    // Status follows the lookup: an existing account gets "invited" with its user_id set,
    // otherwise the share is "waiting" with a null user_id. Each share gets its own fresh secret
    // from LinkKeys::newRowSecret.
    return insertedId(
        db.run(QStringLiteral("INSERT INTO shares (owner_id, %1, email, email_key, user_id, access, "
                              "status, secret, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id")
                   .arg(QLatin1String(column)),
            { ownerId, itemId, email, emailKey(email), userId, access,
                userId.isNull() ? QStringLiteral("waiting") : QStringLiteral("invited"), LinkKeys::newRowSecret(),
                QDateTime::currentMSecsSinceEpoch() }));
}

} // namespace

qint64 createGroup(
    const Database &db, qint64 ownerId, const QString &name, const QString &color, std::optional<qint64> parentId)
{
    return insertedId(db.run(QStringLiteral("INSERT INTO categories (owner_id, parent_id, name, color, created_at) "
                                            "VALUES (?, ?, ?, ?, ?) RETURNING id"),
        { ownerId, optionalValue(parentId), nonNullText(name), nonNullText(color),
            QDateTime::currentMSecsSinceEpoch() }));
}

qint64 createTask(const Database &db, qint64 ownerId, const TaskFields &fields)
{
    // An unset date or time is bound as null. A set date is stored as ISO text and a set time as
    // HH:mm:ss.
    const QVariant dueDate = fields.dueDate ? QVariant(fields.dueDate->toString(Qt::ISODate)) : QVariant();
    const QVariant dueTime
        = fields.dueTime ? QVariant(fields.dueTime->toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    return insertedId(
        db.run(QStringLiteral("INSERT INTO todos (owner_id, category_id, title, notes, priority, due_date, "
                              "due_time, estimated_minutes, auto_complete, completed, created_at) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            { ownerId, optionalValue(fields.categoryId), nonNullText(fields.title), nonNullText(fields.notes),
                fields.priority, dueDate, dueTime, optionalValue(fields.estimatedMinutes), fields.autoComplete,
                fields.completed, QDateTime::currentMSecsSinceEpoch() }));
}

qint64 addReminder(const Database &db, qint64 taskId, const QDateTime &remindAt)
{
    return insertedId(db.run(QStringLiteral("INSERT INTO reminders (todo_id, remind_at) VALUES (?, ?) RETURNING id"),
        { taskId, remindAt.toMSecsSinceEpoch() }));
}

qint64 addAttachment(
    const Database &db, qint64 taskId, const QString &name, const QString &contentType, const QByteArray &bytes)
{
    // The file is written before its row exists. If recording the row throws, for any reason, the
    // file just written is removed and the error is passed on, so a failed insert leaves no file
    // behind.
    const QString storedName = storeAttachmentFile(db, bytes);
    try {
        return recordAttachment(db, taskId, name, contentType, bytes.size(), storedName);
    } catch (...) {
        removeAttachmentFiles(db, { storedName });
        throw;
    }
}

qint64 recordAttachment(const Database &db, qint64 taskId, const QString &name, const QString &contentType,
    qint64 sizeBytes, const QString &storedName)
{
    return insertedId(db.run(QStringLiteral("INSERT INTO attachments (todo_id, name, content_type, size_bytes, "
                                            "stored_name, created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
        { taskId, nonNullText(name), nonNullText(contentType), sizeBytes, storedName,
            QDateTime::currentMSecsSinceEpoch() }));
}

qint64 shareGroup(const Database &db, qint64 ownerId, qint64 groupId, const QString &email, const QString &access)
{
    return shareItem(db, ownerId, "category_id", groupId, email, access);
}

qint64 shareTask(const Database &db, qint64 ownerId, qint64 taskId, const QString &email, const QString &access)
{
    return shareItem(db, ownerId, "todo_id", taskId, email, access);
}

bool acceptInvitation(const Database &db, qint64 userId, qint64 shareId)
{
    // Because of RETURNING id, next() is true only when a row changed. A share that is already
    // accepted, still waiting, or addressed to another person gives false.
    return db
        .run(QStringLiteral("UPDATE shares SET status = 'accepted' WHERE id = ? AND user_id = ? AND status = 'invited' "
                            "RETURNING id"),
            { shareId, userId })
        .next();
}

QStringList removeTaskData(const Database &db, qint64 userId)
{
    QStringList files;
    // The stored names are read before any delete, because the cascade from the tasks removes the
    // attachment rows that hold them.
    QSqlQuery attachments = db.run(QStringLiteral("SELECT a.stored_name FROM attachments a "
                                                  "JOIN todos t ON t.id = a.todo_id WHERE t.owner_id = ?"),
        { userId });
    while (attachments.next())
        files.append(attachments.value(0).toString());
    // Reminders, attachments, shares and links of the tasks and groups go with them by cascade.
    db.run(QStringLiteral("DELETE FROM shares WHERE user_id = ?"), { userId });
    // The shares addressed to this person sit on other owners' items, out of reach of the cascade,
    // so they are deleted above by user_id. The person's own tasks go next, then its groups.
    db.run(QStringLiteral("DELETE FROM todos WHERE owner_id = ?"), { userId });
    db.run(QStringLiteral("DELETE FROM categories WHERE owner_id = ?"), { userId });
    return files;
}

} // namespace kelvory::server
