#pragma once

#include "storage/database_address.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace kelvory::server {

class SqliteRow;
class SqliteStatement;

// A statement that the database refused; the text names the statement's error.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The database stayed locked by another writer (another server process, say) for longer than the
// busy timeout, or PostgreSQL gave up a transaction that clashed with another; the request may be
// tried again shortly.
class DatabaseBusy : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// One connection to the service's database, migrated to the current schema: a SQLite file in WAL
// mode, or a PostgreSQL database. Each instance has its own connection name, so several can live in
// one process.
class Database
{
public:
    // Opens (creating a SQLite file if needed) and migrates the database. Throws std::runtime_error
    // with a message fit for a person when it cannot be reached or opened, is not a database, or was
    // written by a newer version of the server.
    static std::unique_ptr<Database> open(const DatabaseAddress &address);
    static std::unique_ptr<Database> open(const QString &sqlitePath)
    {
        return open(DatabaseAddress::sqliteFile(sqlitePath));
    }
    // Opens a database that open() has already migrated, for reading only (no migration, no write lock).
    static std::unique_ptr<Database> openForReading(const DatabaseAddress &address);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const DatabaseAddress &address() const { return m_address; }
    Engine engine() const { return m_address.engine; }
    // The SQLite file; empty on PostgreSQL.
    const QString &path() const { return m_address.path; }

    // Prepares `sql`, binds `values` to its placeholders in order and runs it. Returns the query
    // positioned before its first row; throws DatabaseError when any step fails.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;
    // Runs `sql` as run() does and calls `onRow` with each row. The prepared statement is kept for
    // the next run of the same text on this connection, so a long statement that runs often is
    // parsed and planned once (PostgreSQL settles on a generic plan after a few runs) instead of
    // on every run. A run from within `onRow` of the same text prepares a statement of its own.
    void eachRow(
        const QString &sql, const QVariantList &values, const std::function<void(const QSqlQuery &)> &onRow) const;
    // On SQLite only: as eachRow(), with the rows read through SQLite's own interface (SqliteRow),
    // which skips Qt Sql's copy of every value into a QVariant; for long listings.
    void eachSqliteRow(
        const QString &sql, const QVariantList &values, const std::function<void(const SqliteRow &)> &onRow) const;
    // Whether the database answers a trivial statement (the health check).
    bool answers() const;

private:
    Database(DatabaseAddress address, QString connectionName);
    void connect();
    void connectToPostgresql();
    void useWriteAheadLog() const;

    void execute(QSqlQuery &query, bool prepared, const QString &sql) const;

    // A statement eachRow() keeps prepared; busy while its rows are being handed out.
    struct KeptStatement
    {
        std::unique_ptr<QSqlQuery> query;
        bool busy = false;
    };

    DatabaseAddress m_address;
    QString m_connectionName;
    QSqlDatabase m_connection;
    mutable std::unordered_map<QString, KeptStatement> m_kept;

    struct KeptSqliteStatement
    {
        std::unique_ptr<SqliteStatement> statement;
        bool busy = false;
    };

    mutable std::unordered_map<QString, KeptSqliteStatement> m_keptSqlite;
};

// The id that an INSERT ... RETURNING id gave back; throws DatabaseError when it gave no row.
qint64 insertedId(QSqlQuery query);

// An optional value bound as itself, or as SQL NULL when empty.
QVariant optionalValue(const auto &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Qt binds a null QString as SQL NULL; the text columns hold "" for nothing.
QString nonNullText(const QString &value);

} // namespace kelvory::server
