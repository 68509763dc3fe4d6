#pragma once

#include "platform/shared_store.h"

#include <QSettings>

// The desktop shared store: an INI file in the application's config folder. The file holds
// texts only, so integer and boolean reads parse the text strictly. Each operation opens the
// file afresh, so values written by another process are seen and no error state lingers.
class SettingsFileStore : public SharedStore
{
public:
    SettingsFileStore();
    explicit SettingsFileStore(QString filePath);

    std::optional<QString> readText(const QString &key) override;
    std::optional<int> readInt(const QString &key) override;
    std::optional<bool> readBool(const QString &key) override;

    void writeText(const QString &key, const QString &value) override;
    void writeInt(const QString &key, int value) override;
    void writeBool(const QString &key, bool value) override;
    void writeAll(const QList<Entry> &entries) override;

private:
    void checkStatus(const QSettings &settings) const;
    void write(const QString &key, const QString &value);

    QString m_filePath;
};
