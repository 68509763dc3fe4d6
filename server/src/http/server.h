#pragma once

#include "http/router.h"
#include "http/server_options.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QString>

#include <memory>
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
    ~Server() override;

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

    // What the domains' routes share (thread pools, settings, in-memory records), declared here only
    // by name so that this header names no domain.
    struct Parts;

    Database &m_db;
    ServerOptions m_options;
    QString m_publicUrl;
    std::unique_ptr<Parts> m_parts;
    Router m_router;
    QHttpServer m_http;
    QString m_listenError;
};

} // namespace kelvory::server
