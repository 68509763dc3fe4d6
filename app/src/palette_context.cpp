/*
 * Keeps one application-wide theme and palette, choosing light or dark from the mode, or in system
 * mode from the lightness of the platform window colour. install() stores both themes and applies
 * them without animation. Later mode changes and platform palette changes re-apply with a timed
 * animation. The theme switches at once; only the palette blends, from its value at the switch
 * toward the target, each step published through setPalette.
 */
#include "palette_context.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>

PaletteContext::PaletteContext(QObject *parent) : QObject(parent)
{
    m_transition.setDuration(transitionMilliseconds);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    // The target is re-read at every step, so the blend heads for whatever theme is current.
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        const AppPalette target = m_theme.palette();
        setPalette(m_transitionStart.lerp(&target, t.toDouble()));
    });
    // The platform's light or dark look arrives as an application palette change.
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

PaletteContext *PaletteContext::instance()
{
    // QPointer turns null if the instance is destroyed, so a later call makes a fresh one under
    // the application object.
    static QPointer<PaletteContext> s_instance;
    if (!s_instance)
        s_instance = new PaletteContext(QCoreApplication::instance());
    return s_instance;
}

PaletteContext *PaletteContext::create(QQmlEngine *, QJSEngine *)
{
    PaletteContext *context = instance();
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

void PaletteContext::install(const ThemeData &light, const ThemeData &dark)
{
    m_light = light;
    m_dark = dark;
    m_installed = true;
    apply(false);
}

AppPalette PaletteContext::palette() const
{
    return m_palette;
}

ThemeData PaletteContext::theme() const
{
    return m_theme;
}

bool PaletteContext::dark() const
{
    return m_theme.dark();
}

ThemeMode::Value PaletteContext::themeMode() const
{
    return m_mode;
}

void PaletteContext::setThemeMode(ThemeMode::Value mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT themeModeChanged();
    apply(true);
}

bool PaletteContext::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange && m_mode == ThemeMode::System)
        apply(true);
    return QObject::eventFilter(watched, event);
}

bool PaletteContext::platformIsDark()
{
    // Lightness runs 0 to 255; a window colour below 128 counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void PaletteContext::apply(bool animate)
{
    // Before install() nothing changes, so the default-constructed palette stays.
    if (!m_installed)
        return;
    const bool dark = m_mode == ThemeMode::Dark || (m_mode == ThemeMode::System && platformIsDark());
    const ThemeData &target = dark ? m_dark : m_light;
    if (m_theme != target) {
        m_theme = target;
        Q_EMIT themeChanged();
    }
    // Stops any running blend first, so an older animation cannot keep writing toward a previous
    // target.
    m_transition.stop();
    // When the palette already matches the target, no animation starts and setPalette emits
    // nothing.
    if (animate && m_palette != target.palette()) {
        m_transitionStart = m_palette;
        m_transition.start();
    } else {
        setPalette(target.palette());
    }
}

void PaletteContext::setPalette(const AppPalette &palette)
{
    if (m_palette == palette)
        return;
    m_palette = palette;
    Q_EMIT paletteChanged();
}
