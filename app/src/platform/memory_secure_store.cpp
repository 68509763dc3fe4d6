/*
 * Keeps secure-store entries in a map and logs each coroutine operation through record, which runs
 * and may throw before the entry is touched.
 */
#include "platform/memory_secure_store.h"

std::optional<QString> MemorySecureStore::value(const QString &key) const
{
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return std::nullopt;
    return *found;
}

void MemorySecureStore::record(const char *operation, const QString &key)
{
    m_operations.append(QLatin1String(operation) + u' ' + key);
    // A pending one-off failure is used up even when setFailing already makes the call fail; after
    // failNext(2), the next two operations throw and the third succeeds.
    const bool failOnce = m_failuresLeft > 0;
    if (failOnce)
        --m_failuresLeft;
    if (m_failing || failOnce)
        throw SecureStoreError("the secure store is not available");
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    record("read", key);
    co_return value(key);
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    record("write", key);
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    record("remove", key);
    m_entries.remove(key);
    co_return;
}
