#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <functional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvory::server {

// The current row of a SqliteStatement, read in place: integers as stored, text as the UTF-8 bytes
// the file holds, with no conversion per value.
class SqliteRow
{
public:
    explicit SqliteRow(sqlite3_stmt *statement) : m_statement(statement) { }

    bool isNull(int column) const;
    qint64 integer(int column) const;
    bool flag(int column) const { return integer(column) != 0; }
    // The text of `column` as UTF-8 ("" for NULL), the same text Qt Sql would give: bytes that are
    // not well-formed UTF-8 (possible only in a file written by other means) are decoded as SQLite
    // decodes them for Qt Sql. Valid until the next call.
    std::string_view text(int column) const;

private:
    sqlite3_stmt *m_statement;
    mutable QByteArray m_decoded;
};

// A statement prepared once on a SQLite connection and run again with other values: the rows are
// read through SQLite's own interface, without Qt Sql's copy of every value into a QVariant. The
// connection must outlive the statement.
class SqliteStatement
{
public:
    // Throws DatabaseError when SQLite refuses the statement.
    SqliteStatement(sqlite3 *connection, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds `values` to the placeholders in order (as Qt Sql binds them: null values and null texts
    // as NULL), runs the statement and calls `onRow` with each row. Throws DatabaseBusy when the
    // database stays locked, DatabaseError on any other failure.
    void eachRow(const QVariantList &values, const std::function<void(const SqliteRow &)> &onRow);

private:
    void bind(int index, const QVariant &value);
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_connection;
    sqlite3_stmt *m_statement = nullptr;
};

// The SQLite connection behind a Qt Sql one of the QSQLITE driver; null for any other driver.
sqlite3 *sqliteConnection(const QVariant &driverHandle);

} // namespace kelvory::server
