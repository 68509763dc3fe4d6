/*
 * Matches request paths against the route table, runs the chosen handler and turns anything it
 * throws into a refusal. Routes are tried in the order they were added, and the first match
 * decides for admission, patternOf and dispatch alike. A path is split on '/' and compared segment
 * by segment with each pattern, where "<id>" captures a positive number.
 */
#include "http/router.h"

#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/logging.h"
#include "storage/database.h"

#include <QMetaEnum>

namespace kelvory::server {

namespace {

const QString idSegment = QStringLiteral("<id>");

QByteArray methodName(Method method)
{
    // Qt's enum key for a method, such as "Get", is uppercased to "GET" so it compares with the
    // method as sent on the wire.
    return QByteArray(QMetaEnum::fromType<Method>().valueToKey(static_cast<int>(method))).toUpper();
}

} // namespace

void Router::add(Method method, const QString &pattern, RouteHandler handler, qint64 bodyLimit)
{
    m_routes.push_back(
        { method, pattern, pattern.split(QLatin1Char('/')), std::move(handler), RouteAdmission { true, bodyLimit } });
}

void Router::addPublic(Method method, const QString &pattern, RouteHandler handler)
{
    m_routes.push_back(
        { method, pattern, pattern.split(QLatin1Char('/')), std::move(handler), RouteAdmission { false, 0 } });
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
        // An empty segment fails the conversion before front() is read, and the digit check
        // refuses "+5".
        if (!isNumber || id <= 0 || !segments.at(i).front().isDigit())
            return false;
        captured.append(id);
    }
    // ids is set only on a full match, so a failed attempt leaves the caller's list untouched.
    ids = captured;
    return true;
}

std::optional<RouteAdmission> Router::admission(const QByteArray &method, const QString &path) const
{
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const Route &route : m_routes) {
        QList<qint64> ids;
        // Because the method must also match, a path taken only by another method's route gets no
        // admission.
        if (methodName(route.method) == method && matches(route, segments, ids))
            return route.admission;
    }
    return std::nullopt;
}

QString Router::patternOf(const QHttpServerRequest &request) const
{
    const QStringList segments = request.url().path().split(QLatin1Char('/'));
    for (const Route &route : m_routes) {
        QList<qint64> ids;
        if (route.method == request.method() && matches(route, segments, ids))
            return route.pattern;
    }
    return QStringLiteral("-");
}

QStringList Router::routes() const
{
    QStringList result;
    for (const Route &route : m_routes)
        result.append(QString::fromLatin1(methodName(route.method)) + QLatin1Char(' ') + route.pattern);
    return result;
}

RouteAnswer Router::dispatch(const QHttpServerRequest &request) const
{
    const QStringList segments = request.url().path().split(QLatin1Char('/'));
    QByteArrayList allowed;
    for (const Route &route : m_routes) {
        QList<qint64> ids;
        // Every matching route is visited. The first with the request's method runs, and the
        // methods of the others are gathered for the Allow header.
        if (!matches(route, segments, ids))
            continue;
        if (route.method == request.method())
            return run(route, RouteRequest { request, ids });
        allowed.append(methodName(route.method));
    }
    if (allowed.isEmpty())
        return detailAnswer(StatusCode::NotFound, QStringLiteral("Not found."));
    // For example, DELETE on a path that only GET and PUT routes take answers 405 with "Allow:
    // GET, PUT".
    QHttpServerResponse refusal = detailAnswer(StatusCode::MethodNotAllowed,
        QStringLiteral("Method \"%1\" not allowed.").arg(QString::fromLatin1(methodName(request.method()))));
    refusal.addHeader(QByteArrayLiteral("Allow"), allowed.join(", "));
    return refusal;
}

QHttpServerResponse answerOrRefusal(const std::function<QHttpServerResponse()> &work, const QString &what)
{
    // HttpError derives from std::exception, so it must be caught before the general handler at
    // the end.
    try {
        return work();
    } catch (const HttpError &error) {
        return error.toResponse();
    } catch (const ValidationError &error) {
        return jsonAnswer(error.errors().toJson(), StatusCode::BadRequest);
    } catch (const DatabaseBusy &) {
        QHttpServerResponse busy
            = detailAnswer(StatusCode::ServiceUnavailable, QStringLiteral("The service is busy. Try again shortly."));
        busy.addHeader(QByteArrayLiteral("Retry-After"), QByteArrayLiteral("1"));
        return busy;
    } catch (const std::exception &error) {
        qCWarning(lcServer) << "Request failed:" << what << error.what();
        return detailAnswer(StatusCode::InternalServerError, QStringLiteral("Internal server error."));
    }
}

RouteAnswer Router::run(const Route &route, const RouteRequest &request)
{
    std::optional<RouteAnswer> answer;
    QHttpServerResponse refusal = answerOrRefusal(
        [&] {
            // The handler's answer leaves through the captured optional. The NoContent returned
            // here is discarded whenever the handler returned normally.
            answer = route.handler(request);
            return QHttpServerResponse(StatusCode::NoContent);
        },
        QString::fromLatin1(methodName(request.http.method())) + QLatin1Char(' ') + route.pattern);
    // answer is empty only when the handler threw, and then refusal holds the error response.
    return answer ? *answer : RouteAnswer(std::move(refusal));
}

} // namespace kelvory::server
