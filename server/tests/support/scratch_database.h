#pragma once

#include "storage/database_address.h"

#include <QString>
#include <QStringList>

// Where a test keeps the service's data: a SQLite file in `folder`, or, when KELVORY_TEST_POSTGRESQL
// names a PostgreSQL server (a postgresql:// address of a role that may create databases), a fresh
// database there that is dropped again at the end. Attachments go to `folder` either way.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const QString &folder);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    const kelvory::server::DatabaseAddress &address() const { return m_address; }
    // The options that point a kelvory-server command at this database: --db, and --attachments on
    // PostgreSQL.
    QStringList commandLine() const;

private:
    kelvory::server::DatabaseAddress m_admin;
    kelvory::server::DatabaseAddress m_address;
};
