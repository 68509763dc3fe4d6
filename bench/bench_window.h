#pragma once

#include "kelvory_app.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "services/api_client.h"
#include "services/settings_service.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <vector>

// A window drawn from a QML source that imports Kelvory, over the application root with
// in-memory stores and a service address nobody answers: the scene the frame benchmarks time.
class BenchWindow
{
public:
    explicit BenchWindow(const QByteArray &qml);

    // Null when the source did not load.
    QQuickWindow *window() const { return m_window; }
    // The item of that object name in the window, or null.
    QQuickItem *item(const QString &objectName) const;
    KelvoryApp &app() { return m_app; }

    // Runs the event loop until the window has drawn its next frame; false after 5 s without one.
    // The loop may go on with other ready work (a timer, a second frame) before it returns, so a
    // time to the frame is measured up to lastFrameAt(), not to the return.
    bool nextFrame();
    // When the frame that nextFrame() waited for was handed to the screen.
    std::chrono::steady_clock::time_point lastFrameAt() const { return m_lastFrameAt; }

private:
    QNetworkAccessManager m_network;
    MemorySecureStore m_secureStore;
    MemorySharedStore m_sharedStore;
    ApiClient m_api;
    SettingsService m_settings;
    KelvoryApp m_app;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
    std::chrono::steady_clock::time_point m_lastFrameAt;
};

// QML source of a 1280×800 window on the palette's background holding `element` (one QML
// object that fills it).
QByteArray desktopWindowAround(const QByteArray &element);

// The value below which `share` (0 to 1) of the values lie.
double percentile(std::vector<double> values, double share);

// The application of a frame benchmark, in the Material style; run() runs the benchmarks named
// on the command line.
class BenchApplication
{
public:
    BenchApplication(int &argc, char **argv);
    int run();

private:
    int &m_argc;
    char **m_argv;
    QGuiApplication m_application;
};
