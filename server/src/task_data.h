#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kelvory::server {

class Database;

// The stored values of one task as given when it is created.
struct TaskFields
{
    QString title;
    QString notes;
    std::optional<qint64> categoryId;
    int priority = 2; // 1 low, 2 medium, 3 high
    std::optional<QDate> dueDate;
    std::optional<QTime> dueTime;
    std::optional<int> estimatedMinutes;
    bool autoComplete = false;
    bool completed = false;

    // An open medium-priority task with just a title and, when given, a group.
    static TaskFields titled(const QString &title, std::optional<qint64> categoryId = {})
    {
        TaskFields fields;
        fields.title = title;
        fields.categoryId = categoryId;
        return fields;
    }
};

// Creating data without HTTP (demo data, tests). Each runs inside the caller's WriteTransaction and
// checks nothing about rights: the routes do that before they call these.

// A group of `ownerId`; a parent must be a group of the same owner. Returns the new id.
qint64 createGroup(
    const Database &db, qint64 ownerId, const QString &name, const QString &color, std::optional<qint64> parentId = {});

// A task of `ownerId`; its group, when given, must be a group of the same owner. Returns the new id.
qint64 createTask(const Database &db, qint64 ownerId, const TaskFields &fields);

// A reminder of task `taskId` at the instant `remindAt`. Returns the new id.
qint64 addReminder(const Database &db, qint64 taskId, const QDateTime &remindAt);

// Stores `bytes` in the attachments folder beside the database under a random name and records the
// file for task `taskId`. Returns the new id. Throws std::runtime_error when the file cannot be written.
qint64 addAttachment(
    const Database &db, qint64 taskId, const QString &name, const QString &contentType, const QByteArray &bytes);

// Records an attachment of `sizeBytes` whose file is (or will be) stored as `storedName`. Returns the
// new id.
qint64 recordAttachment(const Database &db, qint64 taskId, const QString &name, const QString &contentType,
    qint64 sizeBytes, const QString &storedName);

// Shares group `groupId` of `ownerId` with the person at `email` with `access` "read" or "write".
// An address of an existing account gives an invitation (status "invited"), any other a waiting
// share that the account made for that address later receives. Returns the share's id.
qint64 shareGroup(const Database &db, qint64 ownerId, qint64 groupId, const QString &email, const QString &access);

// The same for one task.
qint64 shareTask(const Database &db, qint64 ownerId, qint64 taskId, const QString &email, const QString &access);

// Accepts the invitation `shareId` addressed to `userId`; returns false when there is no such
// pending invitation for that person.
bool acceptInvitation(const Database &db, qint64 userId, qint64 shareId);

// Removes the task data of account `userId`: its groups and tasks with their reminders,
// attachments, shares and links, and the shares others made with it. The account itself stays.
// Returns the stored names of the attachment files to remove once the transaction has committed.
QStringList removeTaskData(const Database &db, qint64 userId);

} // namespace kelvory::server
