#include "storage/database.h"

#include "storage/migrations.h"

#include <QSqlError>

#include <atomic>

namespace kelvory::server {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("kelvory-server-%1").arg(++counter);
}

} // namespace

Database::Database(QString path, QString connectionName) :
    m_path(std::move(path)),
    m_connectionName(std::move(connectionName)),
    m_connection(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName))
{
}

Database::~Database()
{
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::connect()
{
    m_connection.setDatabaseName(m_path);
    // Several server processes may share one file: wait a little for a writer instead of failing at
    // once; a longer wait is answered 503 (see DatabaseBusy).
    m_connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!m_connection.open()) {
        throw std::runtime_error(
            QStringLiteral("cannot open database %1: %2").arg(m_path, m_connection.lastError().text()).toStdString());
    }
}

std::unique_ptr<Database> Database::openForReading(const QString &path)
{
    std::unique_ptr<Database> db(new Database(path, nextConnectionName()));
    db->connect();
    db->run(QStringLiteral("PRAGMA query_only = ON"));
    return db;
}

std::unique_ptr<Database> Database::open(const QString &path)
{
    std::unique_ptr<Database> db(new Database(path, nextConnectionName()));
    db->connect();
    try {
        db->useWriteAheadLog();
        db->run(QStringLiteral("PRAGMA foreign_keys = ON"));
        migrate(*db);
    } catch (const std::exception &error) {
        throw std::runtime_error(
            QStringLiteral("cannot use database %1: %2").arg(path, QString::fromUtf8(error.what())).toStdString());
    }
    return db;
}

void Database::useWriteAheadLog() const
{
    QSqlQuery mode = run(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (!mode.next() || mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        throw DatabaseError("the file does not support write-ahead logging");
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(m_connection);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text().toStdString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        // SQLITE_BUSY (5) and SQLITE_LOCKED (6), with or without an extended code.
        const int code = query.lastError().nativeErrorCode().toInt() & 0xff;
        if (code == 5 || code == 6)
            throw DatabaseBusy(query.lastError().text().toStdString());
        throw DatabaseError(query.lastError().text().toStdString());
    }
    return query;
}

qint64 insertedId(QSqlQuery query)
{
    if (!query.next())
        throw DatabaseError("the new row's id was not returned");
    return query.value(0).toLongLong();
}

QString nonNullText(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

bool Database::answers() const
{
    try {
        return run(QStringLiteral("SELECT 1")).next();
    } catch (const DatabaseError &) {
        return false;
    }
}

} // namespace kelvory::server
