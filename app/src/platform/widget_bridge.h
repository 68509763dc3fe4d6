#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <stdexcept>

// There is no home-screen widget to draw or to take taps.
class WidgetError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The link to the home-screen widget, which draws from the shared store. On the desktop the
// widget is the tray icon and its menu.
class WidgetBridge
{
public:
    using TapHandler = std::function<void(const QUrl &)>;

    virtual ~WidgetBridge() = default;

    // Names the store both sides share; nothing to do where the store is the application's own.
    virtual void setAppGroup(const QString &group) = 0;
    // Asks the widget to draw the published data again. Throws WidgetError.
    virtual void requestRedraw(const QString &provider, const QString &qualifiedProvider, const QString &kind) = 0;
    // Hands the widget's taps (a tap address) to the handler. Throws WidgetError.
    virtual void setTapHandler(TapHandler handler) = 0;
};
