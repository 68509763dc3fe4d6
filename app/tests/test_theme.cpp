/*
 * Tests the palette and theme types and the PaletteContext that holds the active theme. The lerp
 * tests compare the seven palette colours of light and dark at both ends and at the midpoint. The
 * theme tests check fixed values in the light and dark ThemeData. The context tests install both
 * themes into a local PaletteContext, switch the mode or the platform palette, and poll until the
 * animated palette settles. The QML test loads a small component that reads the registered
 * singleton and checks that it is PaletteContext::instance().
 */
#include "palette_context.h"
#include "theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Imports the statically linked QML plugin so the engine in qmlReadsTheOneInstance can find the
// Kelvory module.
Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

QList<QColor> colours(const AppPalette &p)
{
    // The fixed order lets lerpMeetsHalfWay pair each colour with its counterpart by index.
    return { p.background(), p.surface(), p.border(), p.text(), p.muted(), p.faint(), p.accent() };
}

bool isHalfWay(const QColor &mid, const QColor &a, const QColor &b)
{
    // Compares 2·m with x + y, which avoids division and allows one step of rounding either way.
    // Between 0 and 255, both 127 and 128 pass, since 254 and 256 each differ from 255 by 1.
    const auto close = [](int m, int x, int y) { return qAbs(2 * m - (x + y)) <= 1; };
    return close(mid.red(), a.red(), b.red()) && close(mid.green(), a.green(), b.green())
        && close(mid.blue(), a.blue(), b.blue()) && close(mid.alpha(), a.alpha(), b.alpha());
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void lerpMeetsHalfWay();
    void lerpWithoutOtherIsItself();
    void themesCarryTheirPaletteAndButtonForeground();
    void paletteFallsBackToLightUntilInstalled();
    void qmlReadsTheOneInstance();
    void firstApplicationIsImmediateAndLaterChangesAnimate();
    void systemModeFollowsThePlatformPalette();
};

void TestTheme::lerpMeetsHalfWay()
{
    const AppPalette light = AppPalette::light();
    const AppPalette dark = AppPalette::dark();
    const AppPalette mid = light.lerp(&dark, 0.5);

    const QList<QColor> from = colours(light);
    const QList<QColor> to = colours(dark);
    const QList<QColor> half = colours(mid);
    for (int i = 0; i < half.size(); ++i)
        QVERIFY2(isHalfWay(half[i], from[i], to[i]), qPrintable(half[i].name()));

    // At t 0.5, muted and faint are expected to land on the same colour.
    QCOMPARE(mid.muted(), mid.faint());
    QCOMPARE(mid.muted(), QColor(0x83, 0x8A, 0x97));
    QCOMPARE(light.lerp(&dark, 0.0), light);
    QCOMPARE(light.lerp(&dark, 1.0), dark);
}

void TestTheme::lerpWithoutOtherIsItself()
{
    const AppPalette dark = AppPalette::dark();
    // With no other palette, lerp returns this palette unchanged.
    QCOMPARE(dark.lerp(nullptr, 0.5), dark);
}

void TestTheme::themesCarryTheirPaletteAndButtonForeground()
{
    const ThemeData light = buildTheme();
    const ThemeData dark = buildDarkTheme();

    QCOMPARE(light.buttonForeground(), QColor(Qt::white));
    QCOMPARE(dark.buttonForeground(), QColor::fromRgba(0xFF0B0D12));
    QCOMPARE(light.dark(), false);
    QCOMPARE(dark.dark(), true);
    QCOMPARE(light.palette(), AppPalette::light());
    QCOMPARE(dark.palette(), AppPalette::dark());
    QCOMPARE(light.scheme().primary, QColor::fromRgba(0xFF0D9488));
    QCOMPARE(dark.scheme().primary, QColor::fromRgba(0xFF2DD4BF));
    QCOMPARE(dark.scheme().surface, QColor::fromRgba(0xFF14161C));
    QVERIFY(light.scheme().onSurface.lightness() < 64);
    QVERIFY(dark.scheme().onSurface.lightness() > 192);
    QCOMPARE(light.fontFamily(), QStringLiteral("Roboto"));
}

void TestTheme::paletteFallsBackToLightUntilInstalled()
{
    // This is a separate context, not the shared instance, so its mode changes stay local to the
    // test.
    PaletteContext context(nullptr);
    context.setThemeMode(ThemeMode::Dark);

    // Before install, Dark mode has no effect: palette, theme and dark() all read as light.
    QCOMPARE(context.palette(), AppPalette::light());
    QCOMPARE(context.theme().palette(), AppPalette::light());
    QCOMPARE(context.dark(), false);
}

void TestTheme::qmlReadsTheOneInstance()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Kelvory\nQtObject {\n"
                      "  property var context: PaletteContext\n"
                      "  property color surface: PaletteContext.palette.surface\n"
                      "  property int radius: PaletteContext.theme.inputRadius\n"
                      "}",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    QCOMPARE(object->property("context").value<QObject *>(), PaletteContext::instance());
    QCOMPARE(object->property("surface").value<QColor>(), PaletteContext::instance()->palette().surface());
    QCOMPARE(object->property("radius").toInt(), 10);
}

void TestTheme::firstApplicationIsImmediateAndLaterChangesAnimate()
{
    PaletteContext context(nullptr);
    context.setThemeMode(ThemeMode::Dark);
    // The first install applies the dark palette at once, with no animation.
    context.install(buildTheme(), buildDarkTheme());
    QCOMPARE(context.palette(), AppPalette::dark());
    QCOMPARE(context.dark(), true);

    bool passedInBetween = false;
    // Records whether any emitted palette is neither light nor dark, which proves the switch
    // passes through blended colours.
    connect(&context, &PaletteContext::paletteChanged, this, [&] {
        const AppPalette now = context.palette();
        passedInBetween = passedInBetween || (now != AppPalette::light() && now != AppPalette::dark());
    });
    context.setThemeMode(ThemeMode::Light);
    // dark() and theme() switch at once, while palette() still holds the old or blended colours.
    QCOMPARE(context.dark(), false);
    QCOMPARE(context.theme(), buildTheme());
    QVERIFY(context.palette() != AppPalette::light());

    // Polls with the event loop running for up to 2 s so the animation can finish.
    QTRY_COMPARE_WITH_TIMEOUT(context.palette(), AppPalette::light(), 2000);
    QVERIFY2(passedInBetween, "the palette jumped instead of passing through in-between colours");
}

void TestTheme::systemModeFollowsThePlatformPalette()
{
    const QPalette original = QGuiApplication::palette();
    QPalette darkPlatform = original;
    darkPlatform.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));

    // No mode is set, so the context follows the platform palette, where a light Window colour
    // gives light.
    PaletteContext context(nullptr);
    context.install(buildTheme(), buildDarkTheme());
    QCOMPARE(context.dark(), false);

    // A dark Window colour makes dark() true at once, and the palette then animates towards dark.
    QGuiApplication::setPalette(darkPlatform);
    QCOMPARE(context.dark(), true);
    QTRY_COMPARE_WITH_TIMEOUT(context.palette(), AppPalette::dark(), 2000);

    // The application palette is global, so it is restored before the test ends.
    QGuiApplication::setPalette(original);
    QCOMPARE(context.dark(), false);
}

// QTEST_MAIN creates a GUI application here, which QGuiApplication::palette and setPalette need.
QTEST_MAIN(TestTheme)
#include "test_theme.moc"
