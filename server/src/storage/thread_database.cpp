#include "storage/thread_database.h"

#include "storage/database.h"

#include <QThreadStorage>

#include <map>
#include <memory>

namespace kelvory::server {

namespace {

using Connections = std::map<QString, std::unique_ptr<Database>>;

// Not thread_local: Qt frees what a QThreadStorage holds while the thread finishes, before anyone
// waiting for that thread goes on, so no connection outlives Qt Sql at the process's exit.
QThreadStorage<Connections *> threadConnections;

} // namespace

const Database &threadDatabase(const DatabaseAddress &address)
{
    if (!threadConnections.hasLocalData())
        threadConnections.setLocalData(new Connections);
    std::unique_ptr<Database> &connection = (*threadConnections.localData())[address.describe()];
    if (!connection)
        connection = Database::openForReading(address);
    return *connection;
}

} // namespace kelvory::server
