#pragma once

#include "theme.h"

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The current theme and palette for every screen, one instance for the application. Until the
// root installs the two themes it serves the light palette. Switching between the themes
// animates the palette; the first application at install is immediate.
class PaletteContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppPalette palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(ThemeData theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(ThemeMode::Value themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)

public:
    // Takes a parent so that QML cannot build a second instance; QML gets instance() via create().
    explicit PaletteContext(QObject *parent);

    // The application's instance, created on first use; the application object must exist.
    static PaletteContext *instance();
    static PaletteContext *create(QQmlEngine *, QJSEngine *);

    void install(const ThemeData &light, const ThemeData &dark);

    AppPalette palette() const;
    ThemeData theme() const;
    bool dark() const;
    ThemeMode::Value themeMode() const;
    void setThemeMode(ThemeMode::Value mode);

    static constexpr int transitionMilliseconds = 200;

Q_SIGNALS:
    void paletteChanged();
    void themeChanged();
    void themeModeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool platformIsDark();
    void apply(bool animate);
    void setPalette(const AppPalette &palette);

    bool m_installed = false;
    ThemeData m_light;
    ThemeData m_dark;
    ThemeMode::Value m_mode = ThemeMode::System;
    ThemeData m_theme;
    AppPalette m_palette;
    AppPalette m_transitionStart;
    QVariantAnimation m_transition;
};
