#pragma once

#include "tasks/auto_complete.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelvory::server {

class Database;

// Groups in the database. The writes run inside the caller's WriteTransaction and check nothing
// about rights: the routes do that before they call these.

// A group of `ownerId`; a parent must be a group of the same owner. Returns the new id.
qint64 createGroup(const Database &db, qint64 ownerId, const QString &name, const QString &colour,
    std::optional<qint64> parentId = {});

// The changes a request makes to a group; a key not sent stays empty and leaves its value alone.
struct GroupChanges
{
    std::optional<QString> name;
    std::optional<QString> colour;
    // An empty inner value puts the group at the top.
    std::optional<std::optional<qint64>> parent;
};

void changeGroup(const Database &db, qint64 groupId, const GroupChanges &changes);

// Why group `groupId` of `ownerId` cannot be placed inside `parentId` (the group itself, one below it,
// or a group of another owner); nothing when it can.
std::optional<QString> parentProblem(const Database &db, qint64 ownerId, qint64 groupId, qint64 parentId);

// The groups that `userId` may see (own ones, shared ones and the groups below those), oldest
// first, as the answers carry them.
nlohmann::ordered_json groupList(const Database &db, const WallClock &clock, qint64 userId);

// Group `groupId` as `userId` sees it; nothing when they cannot see it.
std::optional<nlohmann::ordered_json> groupRecord(
    const Database &db, const WallClock &clock, qint64 userId, qint64 groupId);

} // namespace kelvory::server
