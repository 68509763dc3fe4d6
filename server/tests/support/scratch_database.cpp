/*
 * Creates the per-test database: a SQLite file when no PostgreSQL server is named, or else a new
 * PostgreSQL database that the destructor drops again. Creating and dropping run through
 * short-lived maintenance connections opened by administer().
 */
#include "scratch_database.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <stdexcept>

using kelvory::server::DatabaseAddress;
using kelvory::server::Engine;

namespace {

// Runs one statement on the server's maintenance database through a connection of its own.
void administer(const DatabaseAddress &admin, const QString &statement)
{
    // Each call needs a distinct Qt connection name, since QSqlDatabase connections are looked up
    // by name.
    static std::atomic<int> counter { 0 };
    const QString name = QStringLiteral("scratch-admin-%1").arg(++counter);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(admin.host);
        db.setPort(admin.port);
        db.setDatabaseName(admin.name);
        db.setUserName(admin.user);
        if (!db.open())
            error = db.lastError().text();
        else if (QSqlQuery query(db); !query.exec(statement))
            error = query.lastError().text();
        // The QSqlDatabase handle goes out of scope before removeDatabase(), so the named
        // connection is no longer in use when it is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The error is thrown only after the connection has been removed.
    if (!error.isEmpty())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(statement, error).toStdString());
}

} // namespace

ScratchDatabase::ScratchDatabase(const QString &folder)
{
    const QString server = qEnvironmentVariable("KELVORY_TEST_POSTGRESQL");
    // Without a server, everything stays in the test's folder.
    if (server.isEmpty()) {
        m_address = DatabaseAddress::sqliteFile(folder + QStringLiteral("/test.sqlite"));
        return;
    }
    static std::atomic<int> counter { 0 };
    m_admin = DatabaseAddress::postgresql(server);
    m_address = m_admin;
    // Process id and counter keep names apart across parallel test processes and within one, e.g.
    // the second database of process 4211 is kelvory_test_4211_2.
    m_address.name = QStringLiteral("kelvory_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    m_address.attachmentsFolder = folder + QStringLiteral("/attachments");
    administer(m_admin, QStringLiteral("CREATE DATABASE %1").arg(m_address.name));
}

ScratchDatabase::~ScratchDatabase()
{
    // A SQLite file has no database to drop.
    if (m_address.engine != Engine::Postgresql)
        return;
    try {
        // WITH (FORCE) drops it even while connections remain open; a failure is only logged,
        // since a destructor must not throw.
        administer(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_address.name));
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
    }
}

QStringList ScratchDatabase::commandLine() const
{
    QStringList options { QStringLiteral("--db"), m_address.describe() };
    // --attachments is passed only for PostgreSQL.
    if (m_address.engine == Engine::Postgresql)
        options << QStringLiteral("--attachments") << m_address.attachmentsFolder;
    return options;
}
