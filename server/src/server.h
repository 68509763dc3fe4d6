#pragma once

#include "router.h"
#include "server_options.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QString>

namespace kelvory::server {

class Database;

// The to-do service over HTTP: the route table on a Qt HTTP server, answering from `db`.
class Server : public QObject
{
    Q_OBJECT

public:
    explicit Server(Database &db, ServerOptions options = {}, QObject *parent = nullptr);

    // Starts accepting connections; returns the bound port (the chosen one for port 0), or 0 when
    // the address cannot be bound (see listenError()).
    quint16 listen(const QHostAddress &address, quint16 port);
    QString listenError() const { return m_listenError; }

private:
    Database &m_db;
    ServerOptions m_options;
    Router m_router;
    QHttpServer m_http;
    QString m_listenError;
};

} // namespace kelvory::server
