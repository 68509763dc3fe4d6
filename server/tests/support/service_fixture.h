#pragma once

#include "http/server.h"
#include "scratch_database.h"
#include "storage/database.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>

// One answer of the service as a test sees it.
struct Answer
{
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    nlohmann::ordered_json json() const { return nlohmann::ordered_json::parse(body.toStdString()); }
    QByteArray header(const QByteArray &name) const;
};

// Sends one request to the service on 127.0.0.1:`port` and waits for its answer (throws after
// 20 s without one); `token` adds "Authorization: Bearer <token>".
Answer sendRequest(QNetworkAccessManager &network, quint16 port, const QByteArray &method, const QString &path,
    const QByteArray &body, const QString &token, const QByteArray &contentType);

// The real server on 127.0.0.1 (a free port) over a scratch database (SQLite in a temporary folder,
// or PostgreSQL when the test run names a server).
class ServiceFixture
{
public:
    explicit ServiceFixture(kelvory::server::ServerOptions options = {});

    kelvory::server::Database &db() { return *m_db; }
    quint16 port() const { return m_port; }
    const kelvory::server::Server &server() const { return *m_server; }

    // Sends a request through QNetworkAccessManager; `token` adds "Authorization: Bearer <token>".
    Answer send(const QByteArray &method, const QString &path, const QByteArray &body = {}, const QString &token = {},
        const QByteArray &contentType = "application/json");
    // Sends a request with the given raw headers from a chosen loopback source address.
    Answer sendFrom(const QHostAddress &source, const QByteArray &method, const QString &path, const QByteArray &body,
        const QList<QPair<QByteArray, QByteArray>> &headers = {});

    // Creates an account through the library (password "correct horse") and returns its id.
    qint64 addUser(const QString &email, const QString &username, const QString &name = {});
    // The sign-in body the client sends.
    static QByteArray signInBody(const QString &login, const QString &password);
    // Signs in and returns the token (empty when refused).
    QString signIn(const QString &login, const QString &password = QStringLiteral("correct horse"));

private:
    QTemporaryDir m_dir;
    ScratchDatabase m_scratch;
    std::unique_ptr<kelvory::server::Database> m_db;
    std::unique_ptr<kelvory::server::Server> m_server;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
};
