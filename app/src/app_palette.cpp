/*
 * Holds seven theme colours, builds the fixed light and dark palettes, and blends between
 * palettes. lerp mixes every channel of every colour, alpha included, from this palette towards
 * another, so moving t from 0 to 1 carries the theme from one palette to the other.
 */
#include "app_palette.h"

#include <cmath>

namespace {

// Rounds halves away from zero: from 0 to 255 at t 0.5 is 127.5, which gives 128. t is not
// clamped, so values outside 0..1 extrapolate past either end.
int lerpChannel(int from, int to, double t)
{
    return static_cast<int>(std::lround(from + (to - from) * t));
}

QColor lerpColor(const QColor &from, const QColor &to, double t)
{
    return QColor(lerpChannel(from.red(), to.red(), t), lerpChannel(from.green(), to.green(), t),
        lerpChannel(from.blue(), to.blue(), t), lerpChannel(from.alpha(), to.alpha(), t));
}

} // namespace

AppPalette::AppPalette() : AppPalette(light()) { }

AppPalette::AppPalette(
    QColor background, QColor surface, QColor border, QColor text, QColor muted, QColor faint, QColor accent) :
    m_background(background),
    m_surface(surface),
    m_border(border),
    m_text(text),
    m_muted(muted),
    m_faint(faint),
    m_accent(accent)
{
}

AppPalette AppPalette::light()
{
    return AppPalette(QColor::fromRgba(0xFFF6F7FB), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFE7E9F0),
        QColor::fromRgba(0xFF0F1222), QColor::fromRgba(0xFF6B7280), QColor::fromRgba(0xFF9AA1AD),
        QColor::fromRgba(0xFF0D9488));
}

// muted and faint swap values between the two palettes.
AppPalette AppPalette::dark()
{
    return AppPalette(QColor::fromRgba(0xFF0B0D12), QColor::fromRgba(0xFF14161C), QColor::fromRgba(0xFF262A33),
        QColor::fromRgba(0xFFF3F4F6), QColor::fromRgba(0xFF9AA1AD), QColor::fromRgba(0xFF6B7280),
        QColor::fromRgba(0xFF2DD4BF));
}

AppPalette AppPalette::lerp(const AppPalette *other, double t) const
{
    // A null other gives an unchanged copy, whatever t is.
    if (!other)
        return *this;
    return AppPalette(lerpColor(m_background, other->m_background, t), lerpColor(m_surface, other->m_surface, t),
        lerpColor(m_border, other->m_border, t), lerpColor(m_text, other->m_text, t),
        lerpColor(m_muted, other->m_muted, t), lerpColor(m_faint, other->m_faint, t),
        lerpColor(m_accent, other->m_accent, t));
}
