#include "storage/read_transaction.h"

#include "storage/database.h"

namespace kelvory::server {

ReadTransaction::ReadTransaction(const Database &db) : m_db(db)
{
    m_db.run(m_db.engine() == Engine::Postgresql ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                                 : QStringLiteral("BEGIN DEFERRED"));
}

ReadTransaction::~ReadTransaction()
{
    // Nothing was written, so ending it either way loses nothing.
    try {
        m_db.run(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
        // Already ended (the database ends a transaction itself after some errors).
    }
}

} // namespace kelvory::server
