/*
 * Holds shared-store entries as QVariants keyed by name; the typed reads and writes funnel into
 * the private read template and write, which both check availability first. A read succeeds only
 * when the stored type matches exactly, so an int from writeInt cannot be read back with readBool
 * or readText.
 */
#include "platform/memory_shared_store.h"

template<typename T> std::optional<T> MemorySharedStore::read(const QString &key)
{
    checkAvailable();
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return std::nullopt;
    if (it->metaType() == QMetaType::fromType<T>())
        return it->template value<T>();
    throw SharedStoreError("the stored value has another type");
}

std::optional<QString> MemorySharedStore::readText(const QString &key)
{
    return read<QString>(key);
}

std::optional<int> MemorySharedStore::readInt(const QString &key)
{
    return read<int>(key);
}

std::optional<bool> MemorySharedStore::readBool(const QString &key)
{
    return read<bool>(key);
}

void MemorySharedStore::writeText(const QString &key, const QString &value)
{
    write(key, QVariant(value));
}

void MemorySharedStore::writeInt(const QString &key, int value)
{
    write(key, QVariant(value));
}

void MemorySharedStore::writeBool(const QString &key, bool value)
{
    write(key, QVariant(value));
}

void MemorySharedStore::writeAll(const QList<Entry> &entries)
{
    checkAvailable();
    // Each variant alternative becomes a QVariant of its own type, so a batch int reads back with
    // readInt; even an empty batch counts as one write.
    for (const auto &[key, value] : entries)
        m_entries.insert(key, std::visit([](const auto &v) { return QVariant::fromValue(v); }, value));
    ++m_writeCount;
}

void MemorySharedStore::setFailing(bool failing)
{
    m_failing = failing;
}

int MemorySharedStore::writeCount() const
{
    return m_writeCount;
}

void MemorySharedStore::write(const QString &key, const QVariant &value)
{
    checkAvailable();
    m_entries.insert(key, value);
    ++m_writeCount;
}

void MemorySharedStore::checkAvailable() const
{
    if (m_failing)
        throw SharedStoreError("store unavailable");
}
