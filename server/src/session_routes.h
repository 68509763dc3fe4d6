#pragma once

namespace kelvory::server {

class Database;
class Router;
struct ServerOptions;

// POST /api/token/password/ (sign-in, answers a session token) and POST /api/sign-out/ (revokes
// the token the request was sent with).
void addSessionRoutes(Router &router, const Database &db, const ServerOptions &options);

} // namespace kelvory::server
