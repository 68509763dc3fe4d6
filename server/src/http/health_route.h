#pragma once

#include <QtGlobal>

namespace kelvory::server {

class Database;
class Router;

// GET /api/health/ answers {"status": "ok", "attachment_limit": bytes} when the database answers a
// query, 503 otherwise; for load balancers and monitoring, and for clients that refuse a file
// over the limit before sending it. No token needed.
void addHealthRoute(Router &router, const Database &db, qint64 attachmentLimit);

} // namespace kelvory::server
