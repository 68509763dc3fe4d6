/*
 * Wraps one named Qt SQL connection to SQLite or PostgreSQL. open() connects, switches SQLite to
 * WAL with foreign keys, and runs the migrations; openForReading() connects and makes the session
 * read-only. run() prepares and binds a statement and turns failures into DatabaseBusy, for lock
 * waits that may succeed later, or DatabaseError. eachRow and eachSqliteRow keep one prepared
 * statement for each SQL text and reuse it, but use a one-off statement when that SQL is already
 * running higher up the call stack.
 */
#include "storage/database.h"

#include "storage/migrations.h"
#include "storage/sqlite_statement.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>

#include <atomic>

namespace kelvory::server {

namespace {

QString nextConnectionName()
{
    // Qt identifies connections by name, so each Database needs its own; the atomic keeps names
    // distinct across threads.
    static std::atomic<int> counter { 0 };
    return QStringLiteral("kelvory-server-%1").arg(++counter);
}

QString driverFor(Engine engine)
{
    // Any engine other than PostgreSQL is opened with the SQLite driver.
    return engine == Engine::Postgresql ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

// Whether a failed statement may succeed when tried again shortly: SQLite's SQLITE_BUSY (5) and
// SQLITE_LOCKED (6), with or without an extended code; PostgreSQL's serialization failure, deadlock
// and lock timeout.
bool isBusy(Engine engine, const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (engine == Engine::Postgresql) {
        return code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03");
    }
    // Extended SQLite codes keep the primary code in the low byte, so 517 (SQLITE_BUSY_SNAPSHOT) &
    // 0xff gives 5. A code that is not numeric reads as 0 and is not busy.
    const int number = code.toInt() & 0xff;
    return number == 5 || number == 6;
}

// The first line of the password file, without its line end.
QString readPasswordFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read the password file %1").arg(path).toStdString());
    QByteArray line = file.readLine();
    // Strips every trailing CR and LF, so "secret\r\n" becomes "secret"; anything after the first
    // line is ignored.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace

Database::Database(DatabaseAddress address, QString connectionName) :
    m_address(std::move(address)),
    m_connectionName(std::move(connectionName)),
    m_connection(QSqlDatabase::addDatabase(driverFor(m_address.engine), m_connectionName))
{
}

Database::~Database()
{
    // The kept statements are dropped and the handle is released before removeDatabase, since Qt
    // warns when a connection is removed while queries still use it.
    m_kept.clear();
    m_keptSqlite.clear();
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::connectToPostgresql()
{
    m_connection.setHostName(m_address.host);
    m_connection.setPort(m_address.port);
    m_connection.setDatabaseName(m_address.name);
    m_connection.setUserName(m_address.user);
    // Without a password file the client library looks in PGPASSWORD and ~/.pgpass itself.
    if (!m_address.passwordFile.isEmpty())
        m_connection.setPassword(readPasswordFile(m_address.passwordFile));
    m_connection.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=kelvory-server"));
    const bool opened = m_connection.open();
    // Cleared once open() has been tried, so the object does not keep holding the password.
    m_connection.setPassword(QString());
    if (!opened) {
        throw std::runtime_error(QStringLiteral("cannot open database %1: %2")
                                     .arg(m_address.describe(), m_connection.lastError().text())
                                     .toStdString());
    }
    // A writer that waits longer than this for another's lock gives up and is answered 503, as a busy
    // SQLite file is.
    run(QStringLiteral("SET lock_timeout = '2s'"));
}

void Database::connect()
{
    if (m_address.engine == Engine::Postgresql) {
        connectToPostgresql();
        return;
    }
    m_connection.setDatabaseName(m_address.path);
    // Several server processes may share one file: wait a little for a writer instead of failing at
    // once; a longer wait is answered 503 (see DatabaseBusy).
    m_connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!m_connection.open()) {
        throw std::runtime_error(QStringLiteral("cannot open database %1: %2")
                                     .arg(m_address.path, m_connection.lastError().text())
                                     .toStdString());
    }
}

std::unique_ptr<Database> Database::openForReading(const DatabaseAddress &address)
{
    std::unique_ptr<Database> db(new Database(address, nextConnectionName()));
    db->connect();
    // Each later write on this connection fails, as the setting applies to the whole session.
    db->run(address.engine == Engine::Postgresql ? QStringLiteral("SET default_transaction_read_only = on")
                                                 : QStringLiteral("PRAGMA query_only = ON"));
    return db;
}

std::unique_ptr<Database> Database::open(const DatabaseAddress &address)
{
    std::unique_ptr<Database> db(new Database(address, nextConnectionName()));
    db->connect();
    try {
        if (address.engine == Engine::Sqlite) {
            db->useWriteAheadLog();
            // SQLite enforces foreign keys, and with them the ON DELETE CASCADE rules, only on
            // connections where this is switched on.
            db->run(QStringLiteral("PRAGMA foreign_keys = ON"));
        }
        migrate(*db);
    } catch (const std::exception &error) {
        throw std::runtime_error(QStringLiteral("cannot use database %1: %2")
                                     .arg(address.describe(), QString::fromUtf8(error.what()))
                                     .toStdString());
    }
    return db;
}

void Database::useWriteAheadLog() const
{
    QSqlQuery mode = run(QStringLiteral("PRAGMA journal_mode = WAL"));
    // journal_mode answers with the mode that is now in effect, so any answer other than "wal"
    // means the switch did not happen.
    if (!mode.next() || mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        throw DatabaseError("the file does not support write-ahead logging");
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(m_connection);
    // Rows are read once, in order: the driver keeps only the current one instead of caching all.
    query.setForwardOnly(true);
    // PostgreSQL prepares only queries and data changes; statements without values (transactions,
    // settings, schema) go as they are.
    const bool prepared = m_address.engine == Engine::Sqlite || !values.isEmpty();
    // A failure to prepare is always a DatabaseError and is never treated as busy.
    if (prepared && !query.prepare(sql))
        throw DatabaseError(query.lastError().text().toStdString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    execute(query, prepared, sql);
    return query;
}

void Database::execute(QSqlQuery &query, bool prepared, const QString &sql) const
{
    // Unprepared statements pass their text to exec(); prepared ones use the values bound earlier.
    if (!(prepared ? query.exec() : query.exec(sql))) {
        if (isBusy(m_address.engine, query.lastError()))
            throw DatabaseBusy(query.lastError().text().toStdString());
        throw DatabaseError(query.lastError().text().toStdString());
    }
}

void Database::eachRow(
    const QString &sql, const QVariantList &values, const std::function<void(const QSqlQuery &)> &onRow) const
{
    // operator[] creates an empty entry the first time an SQL text is seen.
    KeptStatement &kept = m_kept[sql];
    // busy marks a statement whose rows are still being delivered, so an onRow that runs the same
    // SQL again gets a fresh query instead of rebinding the one being read.
    if (kept.busy) {
        QSqlQuery query = run(sql, values);
        while (query.next())
            onRow(query);
        return;
    }
    if (!kept.query) {
        auto query = std::make_unique<QSqlQuery>(m_connection);
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            throw DatabaseError(query->lastError().text().toStdString());
        kept.query = std::move(query);
    }
    QSqlQuery &query = *kept.query;
    // Binding by position overwrites the values of the previous run of this statement.
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values.at(i));
    execute(query, true, sql);
    kept.busy = true;
    // Runs even when onRow throws, so the statement is finished and can be reused on the next
    // call.
    const auto done = qScopeGuard([&] {
        query.finish();
        kept.busy = false;
    });
    while (query.next())
        onRow(query);
}

void Database::eachSqliteRow(
    const QString &sql, const QVariantList &values, const std::function<void(const SqliteRow &)> &onRow) const
{
    // Takes the native handle of Qt's driver; it is null for any connection that is not SQLite,
    // which is refused.
    sqlite3 *const connection = sqliteConnection(m_connection.driver()->handle());
    if (!connection)
        throw DatabaseError("not a SQLite connection");
    KeptSqliteStatement &kept = m_keptSqlite[sql];
    if (kept.busy) {
        SqliteStatement(connection, sql).eachRow(values, onRow);
        return;
    }
    if (!kept.statement)
        kept.statement = std::make_unique<SqliteStatement>(connection, sql);
    kept.busy = true;
    const auto done = qScopeGuard([&] { kept.busy = false; });
    kept.statement->eachRow(values, onRow);
}

// Reads the first column of the first row, the id that an INSERT … RETURNING id hands back.
qint64 insertedId(QSqlQuery query)
{
    if (!query.next())
        throw DatabaseError("the new row's id was not returned");
    return query.value(0).toLongLong();
}

QString nonNullText(const QString &value)
{
    // Turns a null QString into an empty, non-null one, so a bound value is never a null string.
    return value.isNull() ? QStringLiteral("") : value;
}

bool Database::answers() const
{
    try {
        // A DatabaseError from a dead connection is answered false instead of being thrown.
        return run(QStringLiteral("SELECT 1")).next();
    } catch (const DatabaseError &) {
        return false;
    }
}

} // namespace kelvory::server
