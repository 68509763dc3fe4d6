#pragma once

#include "storage/database_address.h"

namespace kelvory::server {

class Database;

// The calling thread's own read-only connection to the database at `address`, opened on first use
// and closed when the thread ends: Qt Sql connections belong to the thread that made them, so work
// moved to a worker thread reads through this one.
const Database &threadDatabase(const DatabaseAddress &address);

} // namespace kelvory::server
