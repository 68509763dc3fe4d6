#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace kelvory::server {

class BodyReader;

// The keys of a task request body that were sent. An outer optional is empty when the key was not
// sent; an inner one is empty when it was sent as null (the field is emptied).
struct TaskChanges
{
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<std::optional<qint64>> group;
    std::optional<int> priority;
    std::optional<std::optional<QDate>> dueDate;
    std::optional<std::optional<QTime>> dueTime;
    std::optional<std::optional<int>> estimatedMinutes;
    std::optional<bool> autoComplete;
    std::optional<bool> completed;
    std::optional<QList<QDateTime>> reminderTimes;
};

// Reads the known keys of a task body (unknown keys are ignored). `creating` makes "title" required.
// Throws ValidationError with a message per refused field.
TaskChanges readTaskChanges(BodyReader &body, bool creating);

} // namespace kelvory::server
