#pragma once

#include "http/server_options.h"

#include <QString>

namespace kelvory::server {

class Database;
class Router;
class ShareSightings;
class WorkerPool;

// Every route of the task data: tasks, groups, attachments, shares, invitations and public links.
// Addresses handed out start with `publicUrl`; loads note share sightings in `sightings`; task lists
// are built on `readers`.
void addTaskDataRoutes(Router &router, const Database &db, const ServerOptions &options, ShareSightings &sightings,
    const QString &publicUrl, WorkerPool &readers);

} // namespace kelvory::server
