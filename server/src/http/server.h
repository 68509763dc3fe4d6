#pragma once

#include "calendar_routes.h"
#include "credential_check.h"
#include "http/router.h"
#include "http/server_options.h"
#include "http/worker_pool.h"
#include "share_sightings.h"
#include "upkeep.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QString>

#include <optional>

namespace kelvory::server {

class Database;
struct EarlyRefusal;
struct RequestHead;

// The to-do service over HTTP: the route table on a Qt HTTP server, answering from `db`. Every
// connection is watched by a ConnectionGate, which refuses oversized or unauthenticated bodies before
// they are read and closes connections that stall.
class Server : public QObject
{
    Q_OBJECT

public:
    explicit Server(Database &db, ServerOptions options = {}, QObject *parent = nullptr);

    // Starts accepting connections and the upkeep; returns the bound port (the chosen one for port 0),
    // or 0 when the address cannot be bound (see listenError()). Without a public address in the
    // options, the addresses handed out start with "http://" and the listen address.
    quint16 listen(const QHostAddress &address, quint16 port);
    QString listenError() const { return m_listenError; }
    // The address that starts every address handed out, such as "https://todo.example.org".
    const QString &publicUrl() const { return m_publicUrl; }
    const Router &router() const { return m_router; }

private:
    std::optional<EarlyRefusal> screen(const RequestHead &head, qint64 bodyLength) const;

    Database &m_db;
    ServerOptions m_options;
    WorkerPool m_pool;
    WorkerPool m_readers;
    PasswordServices m_passwords;
    CalendarContext m_calendar;
    ShareSightings m_sightings;
    Upkeep m_upkeep;
    QString m_publicUrl;
    Router m_router;
    QHttpServer m_http;
    QString m_listenError;
};

} // namespace kelvory::server
