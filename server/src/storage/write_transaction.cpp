#include "storage/write_transaction.h"

#include "storage/database.h"

namespace kelvory::server {

namespace {

// The advisory lock that every PostgreSQL writer holds until its commit ("Kelv").
constexpr qint64 writeLockKey = 0x4b656c76;

} // namespace

WriteTransaction::WriteTransaction(const Database &db) : m_db(db)
{
    if (m_db.engine() == Engine::Sqlite) {
        m_db.run(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    // One writer at a time across every instance on the database, as SQLite has it: each statement
    // after the lock sees all that was committed before (READ COMMITTED), so a read-then-write
    // within the transaction cannot interleave with another's. Waiting past the lock timeout fails
    // as a busy database does.
    m_db.run(QStringLiteral("BEGIN"));
    try {
        m_db.run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(writeLockKey));
    } catch (const DatabaseError &) {
        m_db.run(QStringLiteral("ROLLBACK"));
        throw;
    }
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    try {
        m_db.run(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
        // The database already rolled back on its own (for example after a full disk); nothing is left
        // open.
    }
}

void WriteTransaction::commit()
{
    m_db.run(QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace kelvory::server
