#include "storage/write_transaction.h"

#include "storage/database.h"

namespace kelvory::server {

WriteTransaction::WriteTransaction(const Database &db) : m_db(db)
{
    m_db.run(QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    try {
        m_db.run(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError &) {
        // SQLite already rolled back on its own (for example after a full disk); nothing is left open.
    }
}

void WriteTransaction::commit()
{
    m_db.run(QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace kelvory::server
