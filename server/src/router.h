#pragma once

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelvory::server {

using Method = QHttpServerRequest::Method;

// A request that matched a route, with the numbers captured by the route's "<id>" segments.
struct RouteRequest
{
    const QHttpServerRequest &http;
    QList<qint64> ids;
};

using RouteHandler = std::function<QHttpServerResponse(const RouteRequest &)>;

// The service's route table. A pattern is a path such as "/api/todos/<id>/", where "<id>" matches
// a positive whole number. A path that no route knows answers 404, a known path with another
// method 405; a handler's HttpError or ValidationError becomes its refusal, anything else a 500.
class Router
{
public:
    void add(Method method, const QString &pattern, RouteHandler handler);
    QHttpServerResponse dispatch(const QHttpServerRequest &request) const;

private:
    struct Route
    {
        Method method;
        QStringList segments;
        RouteHandler handler;
    };

    static bool matches(const Route &route, const QStringList &segments, QList<qint64> &ids);
    static QHttpServerResponse run(const Route &route, const RouteRequest &request);

    std::vector<Route> m_routes;
};

} // namespace kelvory::server
