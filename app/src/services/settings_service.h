#pragma once

#include "services/setting_choices.h"

#include <QString>

#include <optional>
#include <set>

class SharedStore;

// Reads and writes the preferences kept in the shared store. No operation fails towards its
// caller: a failed read logs and gives the default, a failed write logs and is dropped.
class SettingsService
{
public:
    explicit SettingsService(SharedStore *store);

    AppThemeChoice::Value appTheme();
    void setAppTheme(AppThemeChoice::Value choice);
    AppThemeChoice::Value widgetTheme();
    void setWidgetTheme(AppThemeChoice::Value choice);
    WidgetSort::Value widgetSort();
    void setWidgetSort(WidgetSort::Value sort);
    int widgetOpacity();
    // Stores the value clamped to 0..100.
    void setWidgetOpacity(int value);
    ViewChoice::Value defaultView();
    void setDefaultView(ViewChoice::Value view);
    // Whether the standing now notice is shown; only ever read, never written here.
    bool nowNotice();
    // Whether closing the window leaves the application running in the tray; true when absent.
    bool keepInTray();
    void setKeepInTray(bool keep);
    // Group ids are 64-bit like every other id.
    std::set<qint64> collapsedGroups();
    void setCollapsedGroups(const std::set<qint64> &groups);

    static constexpr int defaultWidgetOpacity = 100;

private:
    template<typename T> std::optional<T> _read(const QString &key);
    template<typename T> void _write(const QString &key, const T &value);

    SharedStore *m_store;
};
