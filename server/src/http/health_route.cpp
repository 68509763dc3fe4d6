/*
 * Registers the health check route, which asks the database on every call and reports the
 * attachment limit in bytes.
 */
#include "http/health_route.h"

#include "http/http_answers.h"
#include "http/router.h"
#include "storage/database.h"

namespace kelvory::server {

void addHealthRoute(Router &router, const Database &db, qint64 attachmentLimit)
{
    // db is captured by reference, so the Database must outlive the router's handlers.
    router.addPublic(Method::Get, QStringLiteral("/api/health/"), [&db, attachmentLimit](const RouteRequest &) {
        if (!db.answers())
            return detailAnswer(StatusCode::ServiceUnavailable, QStringLiteral("The database does not answer."));
        return jsonAnswer({ { "status", "ok" }, { "attachment_limit", attachmentLimit } });
    });
}

} // namespace kelvory::server
