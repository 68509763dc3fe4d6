/*
 * Builds the HTTP service. The constructor registers every route group on one Router, then sets
 * the Qt HTTP server's missing-route handler to Router::dispatch, so every request goes through
 * the route table. listen binds a TCP socket for the HTTP server and keeps the failure text for
 * listenError.
 */
#include "server.h"

#include "calendar_routes.h"
#include "profile_routes.h"
#include "session_routes.h"
#include "signup_page.h"
#include "task_data_routes.h"

#include <QTcpServer>

namespace kelvory::server {

Server::Server(Database &db, ServerOptions options, QObject *parent) : QObject(parent), m_db(db), m_options(options)
{
    addSessionRoutes(m_router, m_db, m_options);
    addProfileRoutes(m_router, m_db);
    addTaskDataRoutes(m_router, m_db, m_options);
    addCalendarRoutes(m_router, m_db);
    // The signup page is registered only when the option is on; with it off, that path falls
    // through to the router's 404.
    if (m_options.signupPage)
        addSignupPage(m_router, m_db);

    // Every request goes through the one route table, which also answers 404 and 405.
    m_http.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        m_router.dispatch(request).write(std::move(responder));
    });
}

quint16 Server::listen(const QHostAddress &address, quint16 port)
{
    // The socket's parent is m_http, so it is destroyed with the HTTP server. On failure it is
    // deleted here instead.
    auto *socket = new QTcpServer(&m_http);
    if (!socket->listen(address, port)) {
        m_listenError = socket->errorString();
        delete socket;
        return 0;
    }
    m_listenError.clear();
    m_http.bind(socket);
    return socket->serverPort();
}

} // namespace kelvory::server
