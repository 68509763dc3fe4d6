#pragma once

namespace kelvory::server {

class Database;

// A write transaction that takes the write lock at its start (BEGIN IMMEDIATE; on PostgreSQL an
// advisory lock shared by every instance), so two writers never both read and then collide on
// commit. Rolled back when destroyed without commit().
class WriteTransaction
{
public:
    explicit WriteTransaction(const Database &db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit();

private:
    const Database &m_db;
    bool m_open = true;
};

} // namespace kelvory::server
