#include "storage/migrations.h"

#include "storage/calendar_feed_schema.h"
#include "storage/database.h"
#include "storage/task_data_schema.h"
#include "storage/write_transaction.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace kelvory::server {

namespace {

// Each step takes the schema from version N to N + 1. Steps are never edited once released;
// a change is a new step at the end.
const std::vector<QStringList> &steps()
{
    // Entry i takes the schema from version i to i + 1; the table is built on the first call and
    // shared by every later call.
    static const std::vector<QStringList> table = {
        {
            QStringLiteral("CREATE TABLE users ("
                           " id INTEGER PRIMARY KEY,"
                           " email TEXT NOT NULL,"
                           " email_key TEXT NOT NULL UNIQUE,"
                           " username TEXT NOT NULL UNIQUE,"
                           " name TEXT NOT NULL DEFAULT '',"
                           " password_hash TEXT NOT NULL,"
                           " week_starts_on INTEGER NOT NULL DEFAULT 0 CHECK (week_starts_on BETWEEN 0 AND 6),"
                           " show_weekend BOOLEAN NOT NULL DEFAULT TRUE,"
                           " created_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE TABLE auth_tokens ("
                           " id INTEGER PRIMARY KEY,"
                           " user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                           " token_hash TEXT NOT NULL UNIQUE,"
                           " app TEXT NOT NULL,"
                           " device TEXT NOT NULL,"
                           " created_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE INDEX auth_tokens_user ON auth_tokens (user_id)"),
            QStringLiteral("CREATE TABLE login_failures ("
                           " id INTEGER PRIMARY KEY,"
                           " subject TEXT NOT NULL,"
                           " failed_at BIGINT NOT NULL)"),
            QStringLiteral("CREATE INDEX login_failures_subject ON login_failures (subject, failed_at)"),
        },
        taskDataSchema(),
        calendarFeedSchema(),
        shareSecretsSchema(),
        // When each session token was last used, so unused ones stop working.
        { QStringLiteral("ALTER TABLE auth_tokens ADD COLUMN last_used_at BIGINT") },
    };
    return table;
}

int storedVersion(const Database &db)
{
    QSqlQuery query = db.run(QStringLiteral("PRAGMA user_version"));
    // When no row comes back, the version is read as 0, the same as a database with no migrations
    // applied.
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

int latestSchemaVersion()
{
    return static_cast<int>(steps().size());
}

void migrate(const Database &db)
{
    const int latest = latestSchemaVersion();
    // Each pass applies at most one step and commits it, so a failure loses only the step in
    // progress, and the next pass reads the version again under a new lock, in case another server
    // has moved it on.
    for (;;) {
        // The version is read inside the write lock, so two servers starting together migrate once.
        WriteTransaction transaction(db);
        const int version = storedVersion(db);
        // A database that is ahead is refused before any statement runs, so nothing in it is
        // changed.
        if (version > latest) {
            throw std::runtime_error(QStringLiteral("the database has schema version %1, newer than the %2 "
                                                    "this server knows; use a newer kelvory-server")
                                         .arg(version)
                                         .arg(latest)
                                         .toStdString());
        }
        if (version == latest)
            return;
        // version is below latest here, so it is a valid index: at version 2, steps()[2] runs and
        // the version becomes 3.
        for (const QString &statement : steps()[static_cast<std::size_t>(version)])
            db.run(statement);
        // The new version is written inside the same transaction as the step's statements, so they
        // commit together or not at all.
        db.run(QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        transaction.commit();
    }
}

} // namespace kelvory::server
