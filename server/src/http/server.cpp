/*
 * Assembles the HTTP service: it builds the worker pools and shared services, registers every
 * route group on one router, and sends all requests through that router. Connections come through
 * a ConnectionGate, which calls screen with each parsed head before any body is read. Admitted
 * requests reach the missing handler, which dispatches them and logs one access line. listen binds
 * the gate and sets the public URL when none is configured. Only after a successful bind does it
 * call settleAttachmentFiles and start upkeep.
 */
#include "http/server.h"

#include "accounts/credential_check.h"
#include "accounts/profile_routes.h"
#include "accounts/session_routes.h"
#include "accounts/signup_page.h"
#include "accounts/tokens.h"
#include "attachments/attachment_files.h"
#include "calendar/calendar_routes.h"
#include "http/connection_gate.h"
#include "http/health_route.h"
#include "http/http_request.h"
#include "http/logging.h"
#include "http/openapi_route.h"
#include "http/request_head.h"
#include "http/worker_pool.h"
#include "sharing/share_sightings.h"
#include "tasks/task_data_routes.h"
#include "tasks/upkeep.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

namespace kelvory::server {

struct Server::Parts
{
    // Members are built in declaration order, so sightings exists before upkeep is given it, even
    // though sightings has no entry in this list.
    Parts(Database &db, const ServerOptions &options) :
        pool(options.passwordThreads),
        readers(options.readerThreads),
        passwords { db, options, pool },
        calendar { db, options, readers },
        upkeep(db, options, sightings)
    {
    }

    WorkerPool pool;
    WorkerPool readers;
    PasswordServices passwords;
    CalendarContext calendar;
    ShareSightings sightings;
    Upkeep upkeep;
};

Server::Server(Database &db, ServerOptions options, QObject *parent) :
    QObject(parent),
    m_db(db),
    m_options(options),
    m_publicUrl(m_options.publicUrl),
    m_parts(std::make_unique<Parts>(m_db, m_options))
{
    addSessionRoutes(m_router, m_parts->passwords);
    addProfileRoutes(m_router, m_db);
    addTaskDataRoutes(m_router, m_db, m_options, m_parts->sightings, m_publicUrl, m_parts->readers);
    addCalendarRoutes(m_router, m_parts->calendar);
    addHealthRoute(m_router, m_db, m_options.attachmentLimit);
    addOpenApiRoute(m_router);
    if (m_options.signupPage)
        addSignupPage(m_router, m_parts->passwords);

    // Every request goes through the one route table, which also answers 404 and 405. Each answer is
    // logged in one line without tokens, queries or bodies.
    m_http.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        QElapsedTimer clock;
        clock.start();
        // The socket is held through a QPointer, which becomes null if the connection is destroyed
        // before a deferred answer is written.
        const QPointer<QTcpSocket> socket = responder.socket();
        const QByteArray method = QMetaEnum::fromType<Method>().valueToKey(static_cast<int>(request.method()));
        // The pattern is looked up before dispatch, so the log names the route pattern rather than
        // the path, which keeps ids and queries out of it.
        const QString pattern = m_router.patternOf(request);
        m_router.dispatch(request).write(std::move(responder), [socket, clock, method, pattern](int status) {
            if (ConnectionWatch *watch = ConnectionWatch::of(socket))
                watch->answered(QDeadlineTimer::current().deadline());
            qCInfo(lcAccess).noquote() << method.toUpper() << pattern << status << clock.elapsed() << "ms";
        });
    });
}

std::optional<EarlyRefusal> Server::screen(const RequestHead &head, qint64 bodyLength) const
{
    // A request without a body is never refused here; its route and token are left to dispatch and
    // the handler.
    if (bodyLength == 0)
        return std::nullopt;
    const std::optional<RouteAdmission> admission
        = m_router.admission(head.method, QUrl::fromPercentEncoding(head.path));
    // A body for no route, or for a signed-in route without a valid token, is never read.
    if (!admission)
        return EarlyRefusal { 404, "Not Found", "Not found." };
    if (admission->needsToken) {
        const std::optional<QByteArray> authorization = head.header("Authorization");
        // A missing header and a non-Bearer scheme both give no token and the first 401. A
        // malformed Bearer header gives an empty token and the second.
        const std::optional<QString> token = authorization ? bearerTokenFrom(*authorization) : std::nullopt;
        if (!token)
            return EarlyRefusal { 401, "Unauthorized", "Authentication credentials were not provided." };
        if (token->isEmpty() || !findToken(m_db, *token))
            return EarlyRefusal { 401, "Unauthorized", "Invalid token." };
    }
    // A route limit of 0 falls back to maxBodyBytes. For example, with maxBodyBytes at 1048576, a
    // 2000000-byte body for such a route gets a 413.
    const qint64 limit = admission->bodyLimit > 0 ? admission->bodyLimit : m_options.connections.maxBodyBytes;
    if (bodyLength > limit)
        return EarlyRefusal { 413, "Payload Too Large", "The request body is too large." };
    return std::nullopt;
}

quint16 Server::listen(const QHostAddress &address, quint16 port)
{
    // The gate's parent is m_http, which deletes it along with itself; after a failed listen, the
    // gate is deleted at once instead.
    auto *gate = new ConnectionGate(
        m_options.connections, [this](const RequestHead &head, qint64 length) { return screen(head, length); },
        &m_http);
    if (!gate->listen(address, port)) {
        m_listenError = gate->errorString();
        delete gate;
        // A return of 0 signals failure, with the reason left in m_listenError.
        return 0;
    }
    m_listenError.clear();
    m_http.bind(gate);
    if (m_options.publicUrl.isEmpty()) {
        // An IPv6 address is bracketed so the port can follow it, as in [::1]:8000.
        const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
            ? QStringLiteral("[%1]").arg(address.toString())
            : address.toString();
        // serverPort gives the port actually bound, which differs from `port` when 0 asked the
        // system to choose one.
        m_publicUrl = QStringLiteral("http://%1:%2").arg(host).arg(gate->serverPort());
    }
    settleAttachmentFiles(m_db);
    m_parts->upkeep.start();
    return gate->serverPort();
}

Server::~Server() = default;

} // namespace kelvory::server
