#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The seven neutral and accent colours every screen takes from the theme.
class AppPalette
{
    Q_GADGET
    QML_VALUE_TYPE(appPalette)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor faint READ faint CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)

public:
    // The light palette, which is also the fallback.
    AppPalette();
    AppPalette(
        QColor background, QColor surface, QColor border, QColor text, QColor muted, QColor faint, QColor accent);

    static AppPalette light();
    static AppPalette dark();

    QColor background() const { return m_background; }
    QColor surface() const { return m_surface; }
    QColor border() const { return m_border; }
    QColor text() const { return m_text; }
    QColor muted() const { return m_muted; }
    QColor faint() const { return m_faint; }
    QColor accent() const { return m_accent; }

    // Each colour linearly interpolated towards other's at t (0..1); without other, this palette.
    AppPalette lerp(const AppPalette *other, double t) const;

    bool operator==(const AppPalette &other) const = default;

private:
    QColor m_background;
    QColor m_surface;
    QColor m_border;
    QColor m_text;
    QColor m_muted;
    QColor m_faint;
    QColor m_accent;
};
