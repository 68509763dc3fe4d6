#pragma once

#include "server_options.h"

namespace kelvory::server {

class Database;
class Router;

// Every route of the task data: tasks, groups, attachments, shares, invitations and public links.
void addTaskDataRoutes(Router &router, const Database &db, const ServerOptions &options);

} // namespace kelvory::server
