#include "theme.h"

namespace {

const QColor seedColor = QColor::fromRgba(0xFF14B8A6);

} // namespace

ThemeData::ThemeData() : ThemeData(buildTheme()) { }

ThemeData::ThemeData(
    Brightness brightness, const AppPalette &palette, const ColorScheme &scheme, QColor buttonForeground) :
    m_brightness(brightness), m_palette(palette), m_scheme(scheme), m_buttonForeground(buttonForeground)
{
}

// Both themes come from here: the seed's tonal scheme with the palette's accent as primary and
// its surface as surface, and the palette attached.
ThemeData ThemeData::_build(Brightness brightness, const AppPalette &palette)
{
    const bool dark = brightness == Brightness::Dark;
    ColorScheme scheme = ColorScheme::fromSeed(seedColor, dark);
    scheme.primary = palette.accent();
    scheme.surface = palette.surface();
    const QColor buttonForeground = dark ? QColor::fromRgba(0xFF0B0D12) : QColor(Qt::white);
    return ThemeData(brightness, palette, scheme, buttonForeground);
}

ThemeData buildTheme()
{
    return ThemeData::_build(Brightness::Light, AppPalette::light());
}

ThemeData buildDarkTheme()
{
    return ThemeData::_build(Brightness::Dark, AppPalette::dark());
}
