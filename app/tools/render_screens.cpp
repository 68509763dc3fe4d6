// Renders one screen of the application to a PNG, with fixture data from a recording server:
//   render_screens <signin|signin-error|signin-busy|main> <light|dark> <width>x<height> <out.png>
// scripts/render-screens runs it once per screen, theme and size under Xvfb.

#include "kelvory_app.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/auth_provider.h"
#include "recording_server.h"
#include "services/api_client.h"
#include "services/settings_service.h"
#include "startup.h"

#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "render_screens: %s\n", what);
    return 1;
}

// Runs the event loop until the condition holds (or gives up after 10 s).
bool waitUntil(const std::function<bool()> &condition)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    poll.start(10);
    if (!condition())
        loop.exec();
    return condition();
}

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void submitSignIn(QQuickWindow *window, const QString &login, const QString &password)
{
    window->findChild<QObject *>("loginField")->setProperty("text", login);
    window->findChild<QObject *>("passwordField")->setProperty("text", password);
    QMetaObject::invokeMethod(window->findChild<QObject *>("loginScreen"), "submit");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: render_screens <screen> <light|dark> <width>x<height> <out.png>\n");
        return 2;
    }
    const QString screen = QString::fromLocal8Bit(argv[1]);
    const QString theme = QString::fromLocal8Bit(argv[2]);
    const QStringList size = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x'));
    const QString out = QString::fromLocal8Bit(argv[4]);

    prepareApplication();
    QGuiApplication application(argc, argv);

    RecordingServer server;
    server.on("POST", "/api/token/password/",
        screen == QLatin1String("main")
            ? RecordingServer::Response(200, R"({"token":"fixture-token"})")
            : RecordingServer::Response(400, R"({"detail":"Unable to log in with the provided credentials."})"));
    server.on("GET", "/api/auth/me/",
        RecordingServer::Response(200,
            R"({"id":1,"email":"demo@example.com","username":"demo",)"
            R"("name":"Demo Person","week_starts_on":0,"show_weekend":false})"));
    server.on("GET", "/api/todos/",
        RecordingServer::Response(200,
            R"([{"id":1,"title":"Send meeting notes"},{"id":2,"title":"Buy milk"},)"
            R"({"id":3,"title":"Book dentist","completed":true}])"));
    server.on("GET", "/api/categories/", RecordingServer::Response(200, "[]"));
    server.on("GET", "/api/invitations/", RecordingServer::Response(200, "[]"));

    QNetworkAccessManager network;
    MemorySecureStore secureStore;
    MemorySharedStore sharedStore;
    sharedStore.writeText(QStringLiteral("app_theme"), theme);
    ApiClient api(&network, &secureStore, server.base());
    SettingsService settings(&sharedStore);
    KelvoryApp app(&api, &settings);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Kelvory/qml/Main.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return fail("the main window did not load");
    window->resize(size.value(0).toInt(), size.value(1).toInt());

    AuthProvider *auth = app.auth();
    if (!waitUntil([&] { return auth->status() == AuthStatus::Unauthenticated; }))
        return fail("the sign-in screen did not appear");
    settle(300);

    if (screen != QLatin1String("signin")) {
        if (screen == QLatin1String("signin-busy"))
            server.hold();
        submitSignIn(window, QStringLiteral("demo"), QStringLiteral("kelvory-demo"));
        const bool reached = waitUntil([&] {
            if (screen == QLatin1String("main"))
                return auth->status() == AuthStatus::Authenticated;
            if (screen == QLatin1String("signin-busy"))
                return auth->busy();
            return window->findChild<QObject *>("errorBanner")->property("visible").toBool();
        });
        if (!reached)
            return fail("the screen did not reach the asked state");
        settle(400);
    }

    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(out))
        return fail("the window could not be saved as an image");
    server.release();
    return 0;
}
