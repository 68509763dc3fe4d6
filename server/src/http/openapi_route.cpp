/*
 * Registers a public route that serves the OpenAPI description stored in the program's resources.
 */
#include "http/openapi_route.h"

#include "http/router.h"

#include <QFile>

namespace kelvory::server {

void addOpenApiRoute(Router &router)
{
    router.addPublic(Method::Get, QStringLiteral("/api/openapi.json"), [](const RouteRequest &) {
        // The file is read once, on the first request, and then kept. If it cannot be opened, the
        // body stays empty but is still typed as JSON.
        static const QByteArray description = [] {
            QFile file(QStringLiteral(":/openapi/openapi.json"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        return QHttpServerResponse(QByteArrayLiteral("application/json"), description);
    });
}

} // namespace kelvory::server
