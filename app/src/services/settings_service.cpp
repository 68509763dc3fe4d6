/*
 * Keeps each preference under a fixed key in the shared store and converts between the stored
 * text, integer or flag and the values callers use. Every getter reads through _read, which turns
 * a SharedStoreError into an empty optional, and then supplies its own default with value_or.
 * Every setter writes through _write, which logs a failed write and drops it. Choice enumerations
 * are stored as their key strings, and the collapsed groups as comma-joined ids.
 */
#include "services/settings_service.h"

#include "logging.h"
#include "platform/shared_store.h"

#include <QStringList>

#include <algorithm>
#include <type_traits>

namespace {

// These are the store's key names, so renaming one makes every getter miss the value saved under
// the old name and fall back to its default.
const QString appThemeKey = QStringLiteral("app_theme");
const QString widgetThemeKey = QStringLiteral("widget_theme");
const QString widgetSortKey = QStringLiteral("widget_sort");
const QString widgetOpacityKey = QStringLiteral("widget_opacity");
const QString defaultViewKey = QStringLiteral("default_view");
const QString nowNotificationKey = QStringLiteral("now_notification");
const QString collapsedGroupsKey = QStringLiteral("collapsed_groups");
const QString keepInTrayKey = QStringLiteral("keep_in_tray");

} // namespace

SettingsService::SettingsService(SharedStore *store) : m_store(store) { }

// The if constexpr chain picks the store reader at compile time: QString uses readText, int uses
// readInt, and every other T goes to readBool, so T is meant to be one of those three.
template<typename T> std::optional<T> SettingsService::_read(const QString &key)
{
    try {
        if constexpr (std::is_same_v<T, QString>)
            return m_store->readText(key);
        else if constexpr (std::is_same_v<T, int>)
            return m_store->readInt(key);
        else
            return m_store->readBool(key);
    } catch (const SharedStoreError &error) {
        qCDebug(lcSettings).noquote()
            << QStringLiteral("Could not read setting %1: %2").arg(key, QString::fromUtf8(error.what()));
        // Only SharedStoreError is caught here. The empty result lets each getter choose its own
        // default instead of this template knowing one.
        return std::nullopt;
    }
}

template<typename T> void SettingsService::_write(const QString &key, const T &value)
{
    try {
        if constexpr (std::is_same_v<T, QString>)
            m_store->writeText(key, value);
        else if constexpr (std::is_same_v<T, int>)
            m_store->writeInt(key, value);
        else
            m_store->writeBool(key, value);
    } catch (const SharedStoreError &error) {
        qCDebug(lcSettings).noquote()
            << QStringLiteral("Could not save setting %1: %2").arg(key, QString::fromUtf8(error.what()));
    }
}

AppThemeChoice::Value SettingsService::appTheme()
{
    // The app theme and the widget theme share the same enumeration but have separate keys, so the
    // two are stored and read independently.
    return AppThemeChoice::fromKey(_read<QString>(appThemeKey).value_or(QString()));
}

void SettingsService::setAppTheme(AppThemeChoice::Value choice)
{
    _write(appThemeKey, AppThemeChoice::key(choice));
}

AppThemeChoice::Value SettingsService::widgetTheme()
{
    return AppThemeChoice::fromKey(_read<QString>(widgetThemeKey).value_or(QString()));
}

void SettingsService::setWidgetTheme(AppThemeChoice::Value choice)
{
    _write(widgetThemeKey, AppThemeChoice::key(choice));
}

WidgetSort::Value SettingsService::widgetSort()
{
    return WidgetSort::fromKey(_read<QString>(widgetSortKey).value_or(QString()));
}

void SettingsService::setWidgetSort(WidgetSort::Value sort)
{
    _write(widgetSortKey, WidgetSort::key(sort));
}

int SettingsService::widgetOpacity()
{
    return _read<int>(widgetOpacityKey).value_or(defaultWidgetOpacity);
}

void SettingsService::setWidgetOpacity(int value)
{
    // Only the write is clamped: 150 is stored as 100 and -5 as 0. The getter returns whatever
    // integer the store holds, unchanged.
    _write(widgetOpacityKey, std::clamp(value, 0, 100));
}

ViewChoice::Value SettingsService::defaultView()
{
    return ViewChoice::fromKey(_read<QString>(defaultViewKey).value_or(QString()));
}

void SettingsService::setDefaultView(ViewChoice::Value view)
{
    _write(defaultViewKey, ViewChoice::key(view));
}

bool SettingsService::nowNotice()
{
    // The two flags have different defaults when they cannot be read: the now notice reads as off,
    // keep in tray as on.
    return _read<bool>(nowNotificationKey).value_or(false);
}

bool SettingsService::keepInTray()
{
    return _read<bool>(keepInTrayKey).value_or(true);
}

void SettingsService::setKeepInTray(bool keep)
{
    _write(keepInTrayKey, keep);
}

std::set<qint64> SettingsService::collapsedGroups()
{
    std::set<qint64> groups;
    const QString text = _read<QString>(collapsedGroupsKey).value_or(QString());
    // Pieces that do not parse as a 64-bit integer are skipped, and repeats collapse in the set.
    // For example, "3,,x,12,3" gives {3, 12}, and empty text gives an empty set.
    for (const QString &piece : text.split(u',')) {
        bool ok = false;
        const qint64 id = piece.toLongLong(&ok);
        if (ok)
            groups.insert(id);
    }
    return groups;
}

void SettingsService::setCollapsedGroups(const std::set<qint64> &groups)
{
    QStringList pieces;
    for (const qint64 id : groups)
        pieces.append(QString::number(id));
    // A std::set iterates in ascending order, so the stored text is always sorted: {12, 3} is
    // written as "3,12", and an empty set is written as empty text.
    _write(collapsedGroupsKey, pieces.join(u','));
}
