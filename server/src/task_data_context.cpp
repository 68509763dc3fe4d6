/*
 * Connects the task data routes to token checking and works out the address that clients used to
 * reach the service.
 */
#include "task_data_context.h"

#include <QUrl>

namespace kelvory::server {

RouteHandler withCaller(const TaskDataContextPtr &context, TaskDataHandler handler)
{
    // The lambda holds the shared context pointer, so the context lives as long as the route does.
    return requireToken(context->db, [context, handler](const RouteRequest &request, const Caller &caller) {
        return handler(*context, request, caller);
    });
}

QString serviceAddress(const QHttpServerRequest &request)
{
    QUrl address
        = request.url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    // Without a Host header the addresses stay relative to the service.
    if (address.host().isEmpty() || !address.isValid())
        return {};
    address.setScheme(QStringLiteral("http"));
    return address.toString(QUrl::FullyEncoded);
}

} // namespace kelvory::server
