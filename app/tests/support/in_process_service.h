#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kelvory::server {
class Database;
class Server;
} // namespace kelvory::server

// The real service in this process, on a free loopback port, over a fresh database in a
// temporary folder that goes with it. `seed` fills the database before the service listens.
class InProcessService
{
public:
    explicit InProcessService(const std::function<void(kelvory::server::Database &)> &seed);
    ~InProcessService();

    // The demo data, with the demo password.
    static void seedDemo(kelvory::server::Database &db);

    // False when the folder, the database or the port could not be had.
    bool isRunning() const { return !m_base.isEmpty(); }
    // "http://127.0.0.1:<port>".
    const QString &baseUrl() const { return m_base; }
    kelvory::server::Database &database() const { return *m_db; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<kelvory::server::Database> m_db;
    std::unique_ptr<kelvory::server::Server> m_server;
    QString m_base;
};
