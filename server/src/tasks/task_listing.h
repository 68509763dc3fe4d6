#pragma once

#include "tasks/auto_complete.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kelvory::server {

class Database;

// Which of the tasks a person may see are wanted: all of them, those in a group and the groups below
// it, or one task.
struct TaskSelection
{
    qint64 userId = 0;
    std::optional<qint64> groupId;
    std::optional<qint64> taskId;
    // The moment the answer is for: a self-completing task past its deadline reads as completed.
    WallClock clock;
};

// The tasks as the answers carry them, as the text of a JSON array appended to `out`, in list order:
// open before completed, then by deadline (undated last), then higher priority first, then newest
// first. `baseUrl` ("http://host:port") starts each attachment's download address. Two statements,
// whatever the number of tasks.
void writeTaskList(const Database &db, const TaskSelection &selection, const QString &baseUrl, std::string &out);

// The one task of `selection.taskId` as the answers carry it; nullopt when the person cannot see it.
std::optional<nlohmann::ordered_json> taskRecord(
    const Database &db, const TaskSelection &selection, const QString &baseUrl);

// A statement with the values it binds.
struct ListStatement
{
    QString sql;
    QVariantList values;
};

// The two statements behind writeTaskList(): one row per task, then the reminders and attachments of
// all selected tasks. Their text depends only on which kind of selection it is, so a connection
// keeps them prepared (Database::eachRow).
ListStatement taskRowsStatement(const TaskSelection &selection);
ListStatement taskExtrasStatement(const TaskSelection &selection);

} // namespace kelvory::server
