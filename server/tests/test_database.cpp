// Opening and migrating the database (a SQLite file, or PostgreSQL where the test run names one), and
// reading PostgreSQL addresses.

#include "storage/database.h"
#include "storage/database_address.h"
#include "storage/migrations.h"
#include "support/scratch_database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using kelvory::server::Database;
using kelvory::server::DatabaseAddress;
using kelvory::server::Engine;

namespace {

// Runs statements on the database through a connection of its own, as another program would, and
// gives the first value of the last one's first row.
QVariant prepare(const DatabaseAddress &address, const QStringList &statements)
{
    QVariant value;
    {
        const bool postgresql = address.engine == Engine::Postgresql;
        QSqlDatabase other = QSqlDatabase::addDatabase(
            postgresql ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(postgresql ? address.name : address.path);
        other.setHostName(address.host);
        other.setPort(address.port);
        other.setUserName(address.user);
        if (!other.open())
            throw std::runtime_error("cannot open the database");
        for (const QString &statement : statements) {
            QSqlQuery query(other);
            if (!query.exec(statement))
                throw std::runtime_error(statement.toStdString());
            value = query.next() ? query.value(0) : QVariant();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return value;
}

// Whether the database has a table of that name.
bool hasTable(const DatabaseAddress &address, const QString &table)
{
    return prepare(address,
        { address.engine == Engine::Postgresql
                ? QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(table)
                : QStringLiteral("SELECT COUNT(*) > 0 FROM sqlite_master WHERE name = '%1'").arg(table) })
        .toBool();
}

QString single(const Database &db, const QString &sql)
{
    QSqlQuery query = db.run(sql);
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

class DatabaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void migratesNewFileInWalMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kelvory.sqlite"));
        const auto first = Database::open(path);
        QCOMPARE(single(*first, QStringLiteral("PRAGMA user_version")).toInt(), kelvory::server::latestSchemaVersion());
        QCOMPARE(single(*first, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        QCOMPARE(single(*first, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));

        // A second connection to the same file in the same process sees the first one's writes
        // and finds nothing left to migrate.
        first->run(QStringLiteral("INSERT INTO users (email, email_key, username, password_hash, created_at) "
                                  "VALUES ('a@b.c', 'a@b.c', 'a', 'x', 0)"));
        const auto second = Database::open(path);
        QCOMPARE(single(*second, QStringLiteral("SELECT username FROM users")), QStringLiteral("a"));
    }

    // The schema version is kept where the engine keeps it: SQLite's user_version, PostgreSQL's
    // schema_version table.
    void refusesNewerDatabase()
    {
        QTemporaryDir dir;
        const ScratchDatabase scratch(dir.path());
        const DatabaseAddress &address = scratch.address();
        const int newer = kelvory::server::latestSchemaVersion() + 1;
        prepare(address,
            address.engine == Engine::Postgresql ? QStringList { QStringLiteral("CREATE TABLE future (x INTEGER)"),
                QStringLiteral("CREATE TABLE schema_version (version BIGINT NOT NULL)"),
                QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(newer) }
                                                 : QStringList { QStringLiteral("CREATE TABLE future (x INTEGER)"),
                                                     QStringLiteral("PRAGMA user_version = %1").arg(newer) });
        try {
            Database::open(address);
            QFAIL("a newer database was opened");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("newer")), error.what());
        }
        // The database is left as it was.
        QVERIFY(hasTable(address, QStringLiteral("future")));
    }

    // A step runs in one transaction: one that fails midway leaves no table of it behind, and the
    // version where it was.
    void failedStepLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const ScratchDatabase scratch(dir.path());
        const DatabaseAddress &address = scratch.address();
        // A table in the way of the first step's later statements makes that step fail midway.
        prepare(address, { QStringLiteral("CREATE TABLE login_failures (x INTEGER)") });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Database::open(address));
        prepare(address, { QStringLiteral("SELECT x FROM login_failures") });
        QVERIFY(!hasTable(address, QStringLiteral("users")));
        QVERIFY(!hasTable(address, QStringLiteral("auth_tokens")));
        if (address.engine == Engine::Sqlite)
            QCOMPARE(prepare(address, { QStringLiteral("PRAGMA user_version") }).toInt(), 0);
    }

    void refusesUnusableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing folder") << "no/such/folder/kelvory.sqlite" << QByteArray();
        QTest::newRow("not a database") << "notes.sqlite" << QByteArray("These are my notes, not a database file.\n");
        QTest::newRow("a folder") << "." << QByteArray();
    }

    void refusesUnusableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        try {
            Database::open(path);
            QFAIL("an unusable file was opened");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(path), error.what());
        }
    }

    void readsPostgresqlAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("described");
        QTest::newRow("host and port") << "postgresql://kelvory@db.internal:5433/tasks"
                                       << "postgresql://kelvory@db.internal:5433/tasks";
        QTest::newRow("default port") << "postgres://kelvory@10.0.0.7/tasks"
                                      << "postgresql://kelvory@10.0.0.7:5432/tasks";
        QTest::newRow("socket folder") << "postgresql://kelvory@/tasks?host=/run/postgresql"
                                       << "postgresql://kelvory@/tasks?host=/run/postgresql";
    }

    void readsPostgresqlAddresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, described);
        QVERIFY(DatabaseAddress::isPostgresqlUrl(url));
        QCOMPARE(DatabaseAddress::postgresql(url).describe(), described);
    }

    // A password in the address would be visible to every user in the process list: refused, and
    // the refusal does not repeat it.
    void refusesMalformedPostgresqlAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("password") << "postgresql://kelvory:s3cret-pw@db/tasks";
        QTest::newRow("no user") << "postgresql://db/tasks";
        QTest::newRow("no database") << "postgresql://kelvory@db/";
        QTest::newRow("no host") << "postgresql://kelvory@/tasks";
        QTest::newRow("unknown setting") << "postgresql://kelvory@db/tasks?sslmode=disable";
    }

    void refusesMalformedPostgresqlAddresses()
    {
        QFETCH(QString, url);
        try {
            DatabaseAddress::postgresql(url);
            QFAIL("a malformed address was accepted");
        } catch (const std::invalid_argument &error) {
            QVERIFY2(!QString::fromUtf8(error.what()).contains(QStringLiteral("s3cret")), error.what());
        }
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "test_database.moc"
