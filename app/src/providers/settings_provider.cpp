/*
 * Holds an in-memory copy of each preference. load() fills it from the settings service, and the
 * setters update it through assign() and then write through. The widget setters and the committed
 * opacity also emit widgetSettingsChanged after the write, while the opacity preview only touches
 * the copy. themeMode is derived from the app theme, not stored.
 */
#include "providers/settings_provider.h"

#include "services/settings_service.h"

SettingsProvider::SettingsProvider(SettingsService *service, QObject *parent) : QObject(parent), m_service(service) { }

AppThemeChoice::Value SettingsProvider::appTheme() const
{
    return m_appTheme;
}

AppThemeChoice::Value SettingsProvider::widgetTheme() const
{
    return m_widgetTheme;
}

WidgetSort::Value SettingsProvider::widgetSort() const
{
    return m_widgetSort;
}

int SettingsProvider::widgetOpacity() const
{
    return m_widgetOpacity;
}

ViewChoice::Value SettingsProvider::defaultView() const
{
    return m_defaultView;
}

bool SettingsProvider::keepInTray() const
{
    return m_keepInTray;
}

ThemeMode::Value SettingsProvider::themeMode() const
{
    // System, and any value not listed, maps to ThemeMode::System.
    switch (m_appTheme) {
    case AppThemeChoice::Light:
        return ThemeMode::Light;
    case AppThemeChoice::Dark:
        return ThemeMode::Dark;
    case AppThemeChoice::System:
        break;
    }
    return ThemeMode::System;
}

void SettingsProvider::load()
{
    // Fields are set directly rather than through assign, so the whole load emits only the one
    // changed() below.
    m_appTheme = m_service->appTheme();
    m_widgetTheme = m_service->widgetTheme();
    m_widgetSort = m_service->widgetSort();
    m_widgetOpacity = m_service->widgetOpacity();
    m_defaultView = m_service->defaultView();
    m_keepInTray = m_service->keepInTray();
    Q_EMIT changed();
}

template<typename T> void SettingsProvider::assign(T &field, T value)
{
    // Emits only when the value differs; callers still write to the service either way.
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void SettingsProvider::setAppTheme(AppThemeChoice::Value choice)
{
    assign(m_appTheme, choice);
    m_service->setAppTheme(choice);
}

void SettingsProvider::setWidgetTheme(AppThemeChoice::Value choice)
{
    assign(m_widgetTheme, choice);
    m_service->setWidgetTheme(choice);
    // widgetSettingsChanged follows the write even when the value was unchanged.
    Q_EMIT widgetSettingsChanged();
}

void SettingsProvider::setWidgetSort(WidgetSort::Value sort)
{
    assign(m_widgetSort, sort);
    m_service->setWidgetSort(sort);
    Q_EMIT widgetSettingsChanged();
}

void SettingsProvider::setDefaultView(ViewChoice::Value view)
{
    assign(m_defaultView, view);
    m_service->setDefaultView(view);
}

void SettingsProvider::previewWidgetOpacity(int value)
{
    // Tracks the slider and announces each value without any store write.
    assign(m_widgetOpacity, value);
}

void SettingsProvider::commitWidgetOpacity(int value)
{
    assign(m_widgetOpacity, value);
    m_service->setWidgetOpacity(value);
    Q_EMIT widgetSettingsChanged();
}

void SettingsProvider::setKeepInTray(bool keep)
{
    assign(m_keepInTray, keep);
    m_service->setKeepInTray(keep);
}
