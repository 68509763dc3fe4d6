#pragma once

#include "http/route_answer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QHttpServerResponder;

namespace kelvory::server {

using Method = QHttpServerRequest::Method;

// A request that matched a route, with the numbers captured by the route's "<id>" segments.
struct RouteRequest
{
    const QHttpServerRequest &http;
    QList<qint64> ids;
};

using RouteHandler = std::function<RouteAnswer(const RouteRequest &)>;

// What may be sent to a route before its handler runs.
struct RouteAdmission
{
    // Whether the route wants a bearer token (a body sent without a valid one is not read).
    bool needsToken = true;
    // The largest body accepted; 0 means the service's limit for JSON and form bodies.
    qint64 bodyLimit = 0;
};

// The service's route table. A pattern is a path such as "/api/todos/<id>/", where "<id>" matches
// a positive whole number. A path that no route knows answers 404, a known path with another
// method 405; a handler's HttpError or ValidationError becomes its refusal, anything else a 500.
class Router
{
public:
    // A route for signed-in people (the handler checks the token itself, see requireToken).
    void add(Method method, const QString &pattern, RouteHandler handler, qint64 bodyLimit = 0);
    // A route anybody may call.
    void addPublic(Method method, const QString &pattern, RouteHandler handler);

    // How a request with this method and path is admitted; nothing when no route takes it.
    std::optional<RouteAdmission> admission(const QByteArray &method, const QString &path) const;
    // The pattern of the route taking the request (for the access log), or "-" when none does.
    QString patternOf(const QHttpServerRequest &request) const;

    RouteAnswer dispatch(const QHttpServerRequest &request) const;

    // Every route as "METHOD pattern" ("GET /api/todos/<id>/"), in the order they were added.
    QStringList routes() const;

private:
    struct Route
    {
        Method method;
        QString pattern;
        QStringList segments;
        RouteHandler handler;
        RouteAdmission admission;
    };

    static bool matches(const Route &route, const QStringList &segments, QList<qint64> &ids);
    static RouteAnswer run(const Route &route, const RouteRequest &request);

    std::vector<Route> m_routes;
};

// Runs `work` and turns a thrown HttpError or ValidationError into its refusal, anything else into
// a 500 (logged with `what`); for the parts of a deferred answer that run after the handler returned.
QHttpServerResponse answerOrRefusal(const std::function<QHttpServerResponse()> &work, const QString &what);

} // namespace kelvory::server
