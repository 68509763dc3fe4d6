#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace kelvory::server {

class Database;
struct TaskChanges;

// The stored values of one task as given when it is created.
struct TaskFields
{
    QString title;
    QString notes;
    std::optional<qint64> groupId;
    int priority = 2; // 1 low, 2 medium, 3 high
    std::optional<QDate> dueDate;
    std::optional<QTime> dueTime;
    std::optional<int> estimatedMinutes;
    bool autoComplete = false;
    bool completed = false;

    // An open medium-priority task with just a title and, when given, a group.
    static TaskFields titled(const QString &title, std::optional<qint64> groupId = {})
    {
        TaskFields fields;
        fields.title = title;
        fields.groupId = groupId;
        return fields;
    }
};

// Tasks and their reminders in the database. Each runs inside the caller's WriteTransaction and
// checks nothing about rights: the routes do that before they call these.

// A task of `ownerId`; its group, when given, must be a group of the same owner. Returns the new id.
qint64 createTask(const Database &db, qint64 ownerId, const TaskFields &fields);

// Stores the fields that `changes` carries (its reminders aside) and, when given, a new owner.
void updateTask(const Database &db, qint64 taskId, const TaskChanges &changes, std::optional<qint64> ownerId);

// The owner of task `taskId` (0 when there is no such task).
qint64 taskOwner(const Database &db, qint64 taskId);

// Whether task `taskId` has a due time but no due date.
bool hasTimeWithoutDate(const Database &db, qint64 taskId);

// A reminder of task `taskId` at the instant `remindAt`. Returns the new id.
qint64 addReminder(const Database &db, qint64 taskId, const QDateTime &remindAt);

// Replaces all reminders of task `taskId`.
void replaceReminders(const Database &db, qint64 taskId, const QList<QDateTime> &instants);

// Deletes task `taskId` with its reminders, attachments, shares and link. Returns the stored names of
// its attachment files, to remove once the transaction has committed.
QStringList deleteTask(const Database &db, qint64 taskId);

// Removes the task data of account `userId`: its groups and tasks with their reminders,
// attachments, shares and links, and the shares others made with it. The account itself stays.
// Returns the stored names of the attachment files to remove once the transaction has committed.
QStringList removeTaskData(const Database &db, qint64 userId);

} // namespace kelvory::server
