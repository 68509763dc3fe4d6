#pragma once

#include "storage/database_address.h"

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;

namespace kelvory::server {

// The options every command takes to find the service's data: --db (a SQLite file or a
// postgresql:// address), --db-password-file and --attachments.
QList<QCommandLineOption> databaseOptions();

// Where the data named by those options lives. A SQLite file's folder is created when missing,
// readable by the owner only; without --db it is the default file under the user's data folder.
// Throws std::invalid_argument with a message fit for a person when the options do not fit together,
// or when a command that `storesFiles` (serve, seed-demo) has no attachments folder for PostgreSQL.
DatabaseAddress databaseAddress(const QCommandLineParser &parser, bool storesFiles);

} // namespace kelvory::server
