#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>

namespace kelvory::server {

// A statement that the database refused; the text names the statement's error.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The database stayed locked by another writer (another server process, say) for longer than the
// busy timeout; the request may be tried again shortly.
class DatabaseBusy : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// One connection to the service's SQLite file, in WAL mode and migrated to the current schema.
// Each instance has its own connection name, so several can live in one process.
class Database
{
public:
    // Opens (creating if needed) and migrates the file at `path`. Throws std::runtime_error with a
    // message fit for a person when the file cannot be opened, is not a database, or was written
    // by a newer version of the server.
    static std::unique_ptr<Database> open(const QString &path);
    // Opens a file that open() has already migrated, for reading only (no migration, no write lock).
    static std::unique_ptr<Database> openForReading(const QString &path);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return m_path; }

    // Prepares `sql`, binds `values` to its placeholders in order and runs it. Returns the query
    // positioned before its first row; throws DatabaseError when any step fails.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;
    // Whether the database answers a trivial statement (the health check).
    bool answers() const;

private:
    Database(QString path, QString connectionName);
    void connect();
    void useWriteAheadLog() const;

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_connection;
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
