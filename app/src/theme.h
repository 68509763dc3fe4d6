#pragma once

#include "app_palette.h"
#include "color_scheme.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Which of the two themes applies: the platform's choice, or always light or dark.
namespace ThemeMode {
Q_NAMESPACE
QML_ELEMENT

enum Value { System, Light, Dark };
Q_ENUM_NS(Value)
} // namespace ThemeMode

enum class Brightness { Light, Dark };

// One complete theme: the palette, the colour scheme and the measures of the shared controls.
// Built only by buildTheme() and buildDarkTheme(); a default-constructed theme is the light one.
class ThemeData
{
    Q_GADGET
    QML_VALUE_TYPE(themeData)
    Q_PROPERTY(AppPalette palette READ palette CONSTANT)
    Q_PROPERTY(bool dark READ dark CONSTANT)
    Q_PROPERTY(ColorScheme scheme READ scheme CONSTANT)
    Q_PROPERTY(QColor buttonForeground READ buttonForeground CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(int inputPadding MEMBER inputPadding CONSTANT)
    Q_PROPERTY(int inputRadius MEMBER inputRadius CONSTANT)
    Q_PROPERTY(int inputBorderWidth MEMBER inputBorderWidth CONSTANT)
    Q_PROPERTY(int inputFocusedBorderWidth MEMBER inputFocusedBorderWidth CONSTANT)
    Q_PROPERTY(int buttonHorizontalPadding MEMBER buttonHorizontalPadding CONSTANT)
    Q_PROPERTY(int buttonVerticalPadding MEMBER buttonVerticalPadding CONSTANT)
    Q_PROPERTY(int buttonRadius MEMBER buttonRadius CONSTANT)
    Q_PROPERTY(int buttonFontSize MEMBER buttonFontSize CONSTANT)
    Q_PROPERTY(int buttonFontWeight MEMBER buttonFontWeight CONSTANT)
    Q_PROPERTY(double appBarScrolledElevation MEMBER appBarScrolledElevation CONSTANT)
    Q_PROPERTY(QColor errorInk MEMBER errorInk CONSTANT)

public:
    ThemeData();

    AppPalette palette() const { return m_palette; }
    bool dark() const { return m_brightness == Brightness::Dark; }
    ColorScheme scheme() const { return m_scheme; }
    // Label and spinner colour of filled buttons.
    QColor buttonForeground() const { return m_buttonForeground; }
    QString fontFamily() const { return QStringLiteral("Roboto"); }

    bool operator==(const ThemeData &other) const = default;

private:
    friend ThemeData buildTheme();
    friend ThemeData buildDarkTheme();
    ThemeData(Brightness brightness, const AppPalette &palette, const ColorScheme &scheme, QColor buttonForeground);
    static ThemeData _build(Brightness brightness, const AppPalette &palette);

    Brightness m_brightness;
    AppPalette m_palette;
    ColorScheme m_scheme;
    QColor m_buttonForeground;

    // Measures shared by both themes; QML reads them as properties.
    int inputPadding = 14;
    int inputRadius = 10;
    int inputBorderWidth = 1;
    int inputFocusedBorderWidth = 2;
    int buttonHorizontalPadding = 20;
    int buttonVerticalPadding = 15;
    int buttonRadius = 10;
    int buttonFontSize = 15;
    int buttonFontWeight = 600;
    double appBarScrolledElevation = 0.5;
    // Text and outline of form errors, the same in both themes.
    QColor errorInk = QColor(0xB9, 0x1C, 0x1C);
};

ThemeData buildTheme();
ThemeData buildDarkTheme();
