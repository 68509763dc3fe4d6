#include "http/health_route.h"

#include "database.h"
#include "http/http_answers.h"
#include "http/router.h"

namespace kelvory::server {

void addHealthRoute(Router &router, const Database &db, qint64 attachmentLimit)
{
    router.addPublic(Method::Get, QStringLiteral("/api/health/"), [&db, attachmentLimit](const RouteRequest &) {
        try {
            db.run(QStringLiteral("SELECT 1")).next();
        } catch (const DatabaseError &) {
            return detailAnswer(StatusCode::ServiceUnavailable, QStringLiteral("The database does not answer."));
        }
        return jsonAnswer({ { "status", "ok" }, { "attachment_limit", attachmentLimit } });
    });
}

} // namespace kelvory::server
