#pragma once

#include "auto_complete.h"

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelvory::server {

class Database;

// The groups that `userId` may see (own ones, shared ones and the groups below those), oldest
// first, as the answers carry them; only group `groupId` when given.
nlohmann::ordered_json groupList(
    const Database &db, const WallClock &clock, qint64 userId, std::optional<qint64> groupId = {});

} // namespace kelvory::server
