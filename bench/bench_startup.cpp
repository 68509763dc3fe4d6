// Process start to first frame: the application's own start-up path (the function main() calls)
// up to the first frame of the sign-in screen, and for a returning person (a stored session,
// the demo service on loopback) up to the first frame that shows their task list; against a
// bare Qt Quick window and against a window with a few Material controls (the floor of the
// stack), all spawned as fresh processes on the same platform plugin.

#include "demo_service.h"
#include "kelvory_app.h"
#include "providers/auth_provider.h"
#include "providers/todo_provider.h"
#include "startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

void reportAndQuit()
{
    std::puts("first-frame");
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Child: the real start-up, until a frame has been drawn in which `shown` holds.
int runApplicationUntil(int argc, char **argv, const std::function<bool(KelvoryApp *)> &shown)
{
    prepareApplication();
    // The application's own kind: the tray menu needs widgets.
    QApplication application(argc, argv);
    const auto runtime = startKelvory();
    if (!runtime)
        return 1;
    KelvoryApp *app = KelvoryApp::create(nullptr, nullptr);
    QObject::connect(runtime->window(), &QQuickWindow::frameSwapped, runtime->window(), [app, shown] {
        if (shown(app))
            reportAndQuit();
    });
    return QApplication::exec();
}

// The sign-in screen is on show.
bool signInShown(KelvoryApp *app)
{
    return app->auth()->status() == AuthStatus::Unauthenticated;
}

// A returning person's tasks are on show.
bool tasksShown(KelvoryApp *app)
{
    return app->todos()->loadedCount() > 0;
}

// Child: the smallest Qt Quick window, for comparison.
int runBareWindow(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQuickView view;
    view.setColor(Qt::white);
    view.resize(1100, 760);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, reportAndQuit);
    view.show();
    return QGuiApplication::exec();
}

// Child: the floor of the chosen stack, a Material window with the sign-in screen's kinds of
// controls (two text fields and a button) and nothing of the application.
int runMaterialWindow(int argc, char **argv)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            visible: true
            width: 1100
            height: 760
            Column {
                anchors.centerIn: parent
                TextField { placeholderText: "Email or username" }
                TextField { echoMode: TextInput.Password }
                Button { text: "Sign in" }
            }
        })");
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, reportAndQuit);
    return QGuiApplication::exec();
}

void spawnUntilFirstFrame(benchmark::State &state, const char *mode)
{
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(mode) });
        if (!child.waitForReadyRead(30000) || !child.readAll().contains("first-frame")) {
            state.SkipWithError("the child did not draw a frame");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        child.waitForFinished(10000);
    }
}

void BM_BareQuickWindow(benchmark::State &state)
{
    spawnUntilFirstFrame(state, "--bare-window");
}

void BM_MaterialControlsWindow(benchmark::State &state)
{
    spawnUntilFirstFrame(state, "--material-window");
}

void BM_KelvorySignInScreen(benchmark::State &state)
{
    spawnUntilFirstFrame(state, "--application");
}

void BM_KelvoryReturningTaskList(benchmark::State &state)
{
    const DemoService service;
    if (!service.ready()) {
        state.SkipWithError("the demo service did not start, or its address is taken");
        return;
    }
    spawnUntilFirstFrame(state, "--returning");
}

BENCHMARK(BM_BareQuickWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MaterialControlsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KelvorySignInScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KelvoryReturningTaskList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--application") == 0)
        return runApplicationUntil(argc, argv, signInShown);
    if (argc > 1 && std::strcmp(argv[1], "--returning") == 0)
        return runApplicationUntil(argc, argv, tasksShown);
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0)
        return runBareWindow(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--material-window") == 0)
        return runMaterialWindow(argc, argv);

    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
