#pragma once

#include "platform/secure_store.h"

#include <QMap>
#include <QStringList>

// In-memory secure store for tests. Records every operation ("read key", "write key",
// "remove key") in order, and can be told to fail every operation or the next few.
class MemorySecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Direct access for test set-up and checks; not recorded.
    void set(const QString &key, const QString &value) { m_entries.insert(key, value); }
    std::optional<QString> value(const QString &key) const;
    const QMap<QString, QString> &entries() const { return m_entries; }

    void setFailing(bool failing) { m_failing = failing; }
    // The next count operations fail; later ones succeed (unless setFailing says otherwise).
    void failNext(int count) { m_failuresLeft = count; }
    const QStringList &operations() const { return m_operations; }
    void clearOperations() { m_operations.clear(); }

private:
    void record(const char *operation, const QString &key);

    QMap<QString, QString> m_entries;
    QStringList m_operations;
    bool m_failing = false;
    int m_failuresLeft = 0;
};
