#pragma once

#include "authentication.h"
#include "link_keys.h"
#include "server_options.h"

#include <QHttpServerRequest>
#include <QString>

#include <memory>

namespace kelvory::server {

class Database;

// What the task data routes share: the database, the service's settings and the link key.
struct TaskDataContext
{
    TaskDataContext(const Database &database, const ServerOptions &serverOptions) :
        db(database), options(serverOptions), keys(database)
    {
    }

    const Database &db;
    ServerOptions options;
    LinkKeys keys;
};

using TaskDataContextPtr = std::shared_ptr<const TaskDataContext>;
using TaskDataHandler = QHttpServerResponse (*)(const TaskDataContext &, const RouteRequest &, const Caller &);

// A route handler that runs `handler` for a signed-in caller (others are answered 401).
RouteHandler withCaller(const TaskDataContextPtr &context, TaskDataHandler handler);

// "http://host:port" as the client addressed this service (from its Host header), which starts the
// addresses handed back; "" without a Host header.
QString serviceAddress(const QHttpServerRequest &request);

} // namespace kelvory::server
