/*
 * Derives twenty colour roles from one seed colour by keeping its hue and choosing a lightness per
 * role. Five tonal palettes differ in saturation, and all but the error palette use the seed's
 * hue. Each role takes one tone from one palette, and the dark flag picks between that role's
 * light and dark tone.
 */
#include "color_scheme.h"

#include <algorithm>

namespace {

// One hue at one saturation; tone(t) gives the colour at lightness t/100.
struct TonalPalette
{
    float hue;
    float saturation;

    // t runs from 0 to 100, so tone(40) is lightness 0.4 at this palette's hue and saturation.
    QColor tone(int t) const { return QColor::fromHslF(hue, saturation, t / 100.0F); }
};

// The error roles keep a fixed red hue whatever the seed.
constexpr float errorHue = 3.0F / 360.0F;

} // namespace

ColorScheme ColorScheme::fromSeed(const QColor &seed, bool dark)
{
    const QColor hsl = seed.toHsl();
    // Qt reports hue -1 for achromatic colours such as grey, so those seeds are read as hue 0.
    const float hue = std::max(hsl.hslHueF(), 0.0F);
    const float saturation = hsl.hslSaturationF();
    const TonalPalette primary { hue, saturation };
    // A seed at saturation 0.9 gives the secondary roles a saturation of 0.3.
    const TonalPalette secondary { hue, saturation / 3 };
    const TonalPalette neutral { hue, 0.04F };
    const TonalPalette neutralVariant { hue, 0.08F };
    const TonalPalette error { errorHue, 0.7F };

    // Tones for light / dark: accents 40/80, on-accents 100/20, containers 90/30,
    // on-containers 10/90.
    const auto pick = [dark](int lightTone, int darkTone) { return dark ? darkTone : lightTone; };

    ColorScheme scheme;
    // In dark mode primary is tone 80 (lightness 0.8); in light mode it is tone 40.
    scheme.primary = primary.tone(pick(40, 80));
    scheme.onPrimary = primary.tone(pick(100, 20));
    scheme.primaryContainer = primary.tone(pick(90, 30));
    scheme.onPrimaryContainer = primary.tone(pick(10, 90));
    scheme.secondary = secondary.tone(pick(40, 80));
    scheme.onSecondary = secondary.tone(pick(100, 20));
    scheme.secondaryContainer = secondary.tone(pick(90, 30));
    scheme.onSecondaryContainer = secondary.tone(pick(10, 90));
    scheme.error = error.tone(pick(40, 80));
    scheme.onError = error.tone(pick(100, 20));
    scheme.errorContainer = error.tone(pick(90, 30));
    scheme.onErrorContainer = error.tone(pick(10, 90));
    scheme.surface = neutral.tone(pick(99, 10));
    scheme.onSurface = neutral.tone(pick(10, 90));
    scheme.surfaceVariant = neutralVariant.tone(pick(90, 30));
    scheme.onSurfaceVariant = neutralVariant.tone(pick(30, 80));
    scheme.outline = neutralVariant.tone(pick(50, 60));
    scheme.outlineVariant = neutralVariant.tone(pick(80, 30));
    scheme.inverseSurface = neutral.tone(pick(20, 90));
    scheme.onInverseSurface = neutral.tone(pick(95, 20));
    return scheme;
}
