#pragma once

#include "services/setting_choices.h"
#include "theme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SettingsService;

// The preferences the screens observe. Setters put the value in place and announce it before
// writing it through, so screens follow at once; every announcement is the one changed() signal.
// An unchanged value is not announced again but is still written.
class SettingsProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SettingsProvider is created by the application root")
    Q_PROPERTY(AppThemeChoice::Value appTheme READ appTheme NOTIFY changed)
    Q_PROPERTY(AppThemeChoice::Value widgetTheme READ widgetTheme NOTIFY changed)
    Q_PROPERTY(WidgetSort::Value widgetSort READ widgetSort NOTIFY changed)
    Q_PROPERTY(int widgetOpacity READ widgetOpacity NOTIFY changed)
    Q_PROPERTY(ViewChoice::Value defaultView READ defaultView NOTIFY changed)
    Q_PROPERTY(ThemeMode::Value themeMode READ themeMode NOTIFY changed)
    Q_PROPERTY(bool keepInTray READ keepInTray NOTIFY changed)

public:
    explicit SettingsProvider(SettingsService *service, QObject *parent = nullptr);

    AppThemeChoice::Value appTheme() const;
    AppThemeChoice::Value widgetTheme() const;
    WidgetSort::Value widgetSort() const;
    int widgetOpacity() const;
    ViewChoice::Value defaultView() const;
    ThemeMode::Value themeMode() const;
    bool keepInTray() const;

    // Reads every setting, then announces once.
    void load();

    Q_INVOKABLE void setAppTheme(AppThemeChoice::Value choice);
    Q_INVOKABLE void setWidgetTheme(AppThemeChoice::Value choice);
    Q_INVOKABLE void setWidgetSort(WidgetSort::Value sort);
    Q_INVOKABLE void setDefaultView(ViewChoice::Value view);
    // Follows the opacity slider while it is dragged: announces without writing.
    Q_INVOKABLE void previewWidgetOpacity(int value);
    // Takes the slider's final value; the store keeps it clamped to 0..100.
    Q_INVOKABLE void commitWidgetOpacity(int value);
    Q_INVOKABLE void setKeepInTray(bool keep);

Q_SIGNALS:
    void changed();
    // A widget preference was written; the widget should redraw with its last published tasks.
    void widgetSettingsChanged();

private:
    template<typename T> void assign(T &field, T value);

    SettingsService *m_service;
    AppThemeChoice::Value m_appTheme = AppThemeChoice::System;
    AppThemeChoice::Value m_widgetTheme = AppThemeChoice::System;
    WidgetSort::Value m_widgetSort = WidgetSort::Urgency;
    int m_widgetOpacity = 100;
    ViewChoice::Value m_defaultView = ViewChoice::Auto;
    bool m_keepInTray = true;
};
