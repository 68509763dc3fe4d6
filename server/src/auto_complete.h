#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace kelvory::server {

class Database;

// Completes every open task marked auto_complete whose deadline has passed at `now`: the due date at
// the due time, or the end of the due day when it has no time, read as wall-clock time in `zone`.
// Run it inside a write transaction.
void completeDueTasks(const Database &db, const QTimeZone &zone, const QDateTime &now);

} // namespace kelvory::server
