// Opening and migrating the database file.

#include "storage/database.h"
#include "storage/database_address.h"
#include "storage/migrations.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using kelvory::server::Database;
using kelvory::server::DatabaseAddress;

namespace {

// Writes a file through a connection of its own, as another program would.
void prepareFile(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        for (const QString &statement : statements)
            QVERIFY(QSqlQuery(other).exec(statement));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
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

    void refusesNewerDatabase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("future.sqlite"));
        const int newer = kelvory::server::latestSchemaVersion() + 1;
        prepareFile(path,
            { QStringLiteral("CREATE TABLE future (x INTEGER)"),
                QStringLiteral("PRAGMA user_version = %1").arg(newer) });
        try {
            Database::open(path);
            QFAIL("a newer database was opened");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("newer")), error.what());
        }
        // The file is left as it was.
        prepareFile(path, { QStringLiteral("SELECT x FROM future") });
    }

    void failedStepLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clash.sqlite"));
        // A table in the way of the first step's later statements makes that step fail midway.
        prepareFile(path, { QStringLiteral("CREATE TABLE login_failures (x INTEGER)") });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Database::open(path));
        prepareFile(path, { QStringLiteral("SELECT x FROM login_failures") });

        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(
            query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('users', 'auth_tokens')")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        query = QSqlQuery();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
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
