#pragma once

#include <QString>

namespace kelvory::server {

enum class Engine {
    Sqlite,
    Postgresql,
};

// Where the service keeps its data: a SQLite file, or a PostgreSQL database named by
// "postgresql://USER@HOST[:PORT]/NAME" (a Unix socket folder as "?host=/path"). A password never
// comes from the address itself: it is read from `passwordFile`, or by the PostgreSQL client library
// from PGPASSWORD or ~/.pgpass.
struct DatabaseAddress
{
    Engine engine = Engine::Sqlite;
    // The SQLite file.
    QString path;
    // The PostgreSQL server and database.
    QString host;
    int port = 5432;
    QString name;
    QString user;
    QString passwordFile;
    // Where attachment files live: a folder every instance on the database mounts. Empty means
    // beside the SQLite file ("<file>-attachments"); PostgreSQL needs it named.
    QString attachmentsFolder;

    static DatabaseAddress sqliteFile(const QString &path);
    // Whether `text` is meant as a PostgreSQL address rather than a file name.
    static bool isPostgresqlUrl(const QString &text);
    // Reads a "postgresql://" address; throws std::invalid_argument with a message fit for a person
    // when it is malformed or carries a password.
    static DatabaseAddress postgresql(const QString &url);

    // A name for messages and for telling connections apart; it never holds a password.
    QString describe() const;
    // The attachments folder in force.
    QString attachmentsPath() const;
};

} // namespace kelvory::server
