/*
 * Keeps the shared store in an INI file through QSettings, opening a fresh QSettings for each call
 * and checking its status before and after writing. Every value goes into the file as text:
 * readInt and readBool get the text through readText and accept only strict forms, while writes
 * turn integers into decimal text and booleans into true or false.
 */
#include "platform/settings_file_store.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace {

bool isDecimalInteger(const QString &text)
{
    // A leading minus is allowed, but at least one digit must follow: "-" and "" are rejected,
    // "-12" passes, and "+5" or " 5" fail.
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    return text.size() > start
        && std::all_of(text.begin() + start, text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// The default file is shared.ini in the per-application config folder.
SettingsFileStore::SettingsFileStore() :
    SettingsFileStore(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                          .filePath(QStringLiteral("shared.ini")))
{
}

SettingsFileStore::SettingsFileStore(QString filePath) : m_filePath(std::move(filePath)) { }

std::optional<QString> SettingsFileStore::readText(const QString &key)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    checkStatus(settings);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    // A value with unquoted commas comes back as a list: not a single text.
    if (value.typeId() != QMetaType::QString)
        throw SharedStoreError("the stored value is not a text");
    return value.toString();
}

std::optional<int> SettingsFileStore::readInt(const QString &key)
{
    const std::optional<QString> text = readText(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // The digit check comes first; the ok flag from toInt then rejects values beyond int range,
    // such as 3000000000.
    const int value = isDecimalInteger(*text) ? text->toInt(&ok) : 0;
    if (!ok)
        throw SharedStoreError("the stored value is not an integer");
    return value;
}

std::optional<bool> SettingsFileStore::readBool(const QString &key)
{
    const std::optional<QString> text = readText(key);
    if (!text)
        return std::nullopt;
    if (*text == u"true")
        return true;
    if (*text == u"false")
        return false;
    throw SharedStoreError("the stored value is not a boolean");
}

void SettingsFileStore::writeText(const QString &key, const QString &value)
{
    write(key, value);
}

// Integers and booleans are written as texts, the form they take in the file, so a value read
// back in the same process (from QSettings' cache) has the same type as one read from disk.
void SettingsFileStore::writeInt(const QString &key, int value)
{
    write(key, QString::number(value));
}

void SettingsFileStore::writeBool(const QString &key, bool value)
{
    write(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void SettingsFileStore::writeAll(const QList<Entry> &entries)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    checkStatus(settings);
    for (const auto &[key, value] : entries) {
        // Integers become decimal text, the same form writeInt uses, and every entry reaches the
        // file in the single sync below.
        settings.setValue(key, std::holds_alternative<int>(value) ? QString::number(std::get<int>(value))
                                                                  : std::get<QString>(value));
    }
    settings.sync();
    checkStatus(settings);
}

void SettingsFileStore::write(const QString &key, const QString &value)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    checkStatus(settings);
    settings.setValue(key, value);
    // Status is checked again after sync because a failed write to disk only shows there.
    settings.sync();
    checkStatus(settings);
}

void SettingsFileStore::checkStatus(const QSettings &settings) const
{
    // Any status other than NoError or AccessError, FormatError included, ends in the
    // malformed-file error.
    switch (settings.status()) {
    case QSettings::NoError:
        return;
    case QSettings::AccessError:
        throw SharedStoreError(("cannot access " + m_filePath).toStdString());
    case QSettings::FormatError:
        break;
    }
    throw SharedStoreError(("malformed file " + m_filePath).toStdString());
}
