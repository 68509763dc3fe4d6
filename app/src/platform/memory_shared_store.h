#pragma once

#include "platform/shared_store.h"

#include <QHash>
#include <QVariant>

// An in-memory shared store for tests. Entries keep the type they were written with, so a
// read of another type fails as a strict store does. setFailing makes every operation throw.
class MemorySharedStore : public SharedStore
{
public:
    std::optional<QString> readText(const QString &key) override;
    std::optional<int> readInt(const QString &key) override;
    std::optional<bool> readBool(const QString &key) override;

    void writeText(const QString &key, const QString &value) override;
    void writeInt(const QString &key, int value) override;
    void writeBool(const QString &key, bool value) override;
    // Counts as one write.
    void writeAll(const QList<Entry> &entries) override;

    void setFailing(bool failing);
    // Number of successful writes so far.
    int writeCount() const;

private:
    template<typename T> std::optional<T> read(const QString &key);
    void write(const QString &key, const QVariant &value);
    void checkAvailable() const;

    QHash<QString, QVariant> m_entries;
    bool m_failing = false;
    int m_writeCount = 0;
};
