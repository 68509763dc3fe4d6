#pragma once

namespace kelvory::server {

class Database;

// A read-only transaction (BEGIN DEFERRED that only reads; on PostgreSQL a read-only one at
// REPEATABLE READ): the statements of one answer see one snapshot of the database. It neither takes
// nor waits for the write lock. Ended when destroyed.
class ReadTransaction
{
public:
    explicit ReadTransaction(const Database &db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    const Database &m_db;
};

} // namespace kelvory::server
