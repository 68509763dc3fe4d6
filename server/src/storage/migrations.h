#pragma once

namespace kelvory::server {

class Database;

// The schema version this build writes (the number of migration steps).
int latestSchemaVersion();

// Brings the database up to latestSchemaVersion(), one step per transaction, recording progress in
// PRAGMA user_version (SQLite) or the schema_version table (PostgreSQL). Throws when the database was
// written by a newer server.
void migrate(const Database &db);

} // namespace kelvory::server
