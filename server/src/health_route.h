#pragma once

namespace kelvory::server {

class Database;
class Router;

// GET /api/health/ answers {"status": "ok"} when the database answers a query, 503 otherwise; for
// load balancers and monitoring, without a token.
void addHealthRoute(Router &router, const Database &db);

} // namespace kelvory::server
