/*
 * Registers a token-free check that runs SELECT 1. A DatabaseError becomes a 503 with a short
 * message, while any other exception passes on through the handler.
 */
#include "health_route.h"

#include "database.h"
#include "http_answers.h"
#include "router.h"

namespace kelvory::server {

void addHealthRoute(Router &router, const Database &db)
{
    router.addPublic(Method::Get, QStringLiteral("/api/health/"), [&db](const RouteRequest &) {
        try {
            db.run(QStringLiteral("SELECT 1")).next();
        } catch (const DatabaseError &) {
            return detailAnswer(StatusCode::ServiceUnavailable, QStringLiteral("The database does not answer."));
        }
        return jsonAnswer({ { "status", "ok" } });
    });
}

} // namespace kelvory::server
