#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The theme's colour roles, derived tonally from one seed colour. The tones are an HSL
// approximation of a tonal palette: each role keeps the seed's hue (the secondary roles with a
// third of its saturation, the neutral roles with almost none) at a lightness picked per role
// and brightness.
struct ColorScheme
{
    Q_GADGET
    QML_VALUE_TYPE(colorScheme)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer CONSTANT)
    Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant CONSTANT)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface CONSTANT)
    Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface CONSTANT)

public:
    static ColorScheme fromSeed(const QColor &seed, bool dark);

    bool operator==(const ColorScheme &other) const = default;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor inverseSurface;
    QColor onInverseSurface;
};
