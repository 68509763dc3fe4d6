/*
 * Gives each thread one read-only connection per database path, opened on first use and kept in a
 * thread_local map until the thread ends.
 */
#include "thread_database.h"

#include "database.h"

#include <map>
#include <memory>

namespace kelvory::server {

const Database &threadDatabase(const QString &path)
{
    thread_local std::map<QString, std::unique_ptr<Database>> connections;
    // operator[] inserts an empty pointer for a new path, which the next line fills.
    std::unique_ptr<Database> &connection = connections[path];
    if (!connection)
        connection = Database::openForReading(path);
    return *connection;
}

} // namespace kelvory::server
