/*
 * Matches request paths against the registered routes in order and runs the first route whose path
 * and method both fit. Patterns and paths are both split on '/', so the empty segments before the
 * leading slash and after the trailing slash must match too. While scanning, the methods of routes
 * whose path fits but whose method does not are collected. They give a 405 with an Allow header,
 * and a path that no route fits gives 404. run turns exceptions from handlers into answers.
 */
#include "router.h"

#include "field_errors.h"
#include "http_answers.h"
#include "http_error.h"
#include "logging.h"

#include <QMetaEnum>

namespace kelvory::server {

namespace {

const QString idSegment = QStringLiteral("<id>");

QByteArray methodName(Method method)
{
    // The enum key name is upper-cased, so Get becomes GET.
    return QByteArray(QMetaEnum::fromType<Method>().valueToKey(static_cast<int>(method))).toUpper();
}

} // namespace

void Router::add(Method method, const QString &pattern, RouteHandler handler)
{
    m_routes.push_back({ method, pattern.split(QLatin1Char('/')), std::move(handler) });
}

bool Router::matches(const Route &route, const QStringList &segments, QList<qint64> &ids)
{
    if (route.segments.size() != segments.size())
        return false;
    QList<qint64> captured;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &expected = route.segments.at(i);
        if (expected != idSegment) {
            if (expected != segments.at(i))
                return false;
            continue;
        }
        bool isNumber = false;
        const qint64 id = segments.at(i).toLongLong(&isNumber);
        // The value must be above zero and must begin with a digit. "42" passes, while "0", "-1"
        // and a signed form such as "+42" fail even where they parse.
        if (!isNumber || id <= 0 || !segments.at(i).front().isDigit())
            return false;
        captured.append(id);
    }
    // ids is written only on a full match, so a failed match leaves the caller's list as it was.
    ids = captured;
    return true;
}

QHttpServerResponse Router::dispatch(const QHttpServerRequest &request) const
{
    const QStringList segments = request.url().path().split(QLatin1Char('/'));
    QByteArrayList allowed;
    for (const Route &route : m_routes) {
        QList<qint64> ids;
        if (!matches(route, segments, ids))
            continue;
        // The first route that fits wins, so a later route with the same pattern and method is
        // never reached.
        if (route.method == request.method())
            return run(route, RouteRequest { request, ids });
        allowed.append(methodName(route.method));
    }
    if (allowed.isEmpty())
        return detailAnswer(StatusCode::NotFound, QStringLiteral("Not found."));
    // For example, a DELETE on a path registered only for GET and POST gives 405 with "Allow: GET,
    // POST".
    QHttpServerResponse refusal = detailAnswer(StatusCode::MethodNotAllowed,
        QStringLiteral("Method \"%1\" not allowed.").arg(QString::fromLatin1(methodName(request.method()))));
    refusal.addHeader(QByteArrayLiteral("Allow"), allowed.join(", "));
    return refusal;
}

QHttpServerResponse Router::run(const Route &route, const RouteRequest &request)
{
    // HttpError keeps its own status, and ValidationError becomes 400 with the field errors as
    // JSON. Any other std::exception is logged with its method and path and answered with a
    // generic 500.
    try {
        return route.handler(request);
    } catch (const HttpError &error) {
        return error.toResponse();
    } catch (const ValidationError &error) {
        return jsonAnswer(error.errors().toJson(), StatusCode::BadRequest);
    } catch (const std::exception &error) {
        qCWarning(lcServer) << "Request failed:" << methodName(request.http.method()).constData()
                            << request.http.url().path() << error.what();
        return detailAnswer(StatusCode::InternalServerError, QStringLiteral("Internal server error."));
    }
}

} // namespace kelvory::server
