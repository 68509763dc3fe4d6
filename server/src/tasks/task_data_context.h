#pragma once

#include "accounts/authentication.h"
#include "http/server_options.h"
#include "sharing/link_keys.h"
#include "tasks/auto_complete.h"

#include <QString>

#include <functional>
#include <memory>

namespace kelvory::server {

class Database;
class ShareSightings;
class WorkerPool;

// What the task data routes share: the database, the service's settings, the link key, the share
// sightings that loads note, the public address that starts every address handed out, and the
// threads that build large lists away from the server's thread.
struct TaskDataContext
{
    TaskDataContext(const Database &database, const ServerOptions &serverOptions, ShareSightings &shareSightings,
        const QString &publicAddress, WorkerPool &readerPool) :
        db(database),
        options(serverOptions),
        keys(database),
        sightings(shareSightings),
        publicUrl(publicAddress),
        readers(readerPool)
    {
    }

    // The service's wall clock now, in its zone.
    WallClock clock() const { return wallClockAt(options.timeZone, options.now()); }

    const Database &db;
    ServerOptions options;
    LinkKeys keys;
    ShareSightings &sightings;
    // "https://host[:port]" with no trailing slash; set once the service listens.
    const QString &publicUrl;
    WorkerPool &readers;
};

using TaskDataContextPtr = std::shared_ptr<const TaskDataContext>;
using TaskDataHandler = std::function<RouteAnswer(const TaskDataContext &, const RouteRequest &, const Caller &)>;

// A route handler that runs `handler` for a signed-in caller (others are answered 401).
RouteHandler withCaller(const TaskDataContextPtr &context, TaskDataHandler handler);

} // namespace kelvory::server
