// Process start to first frame: the application's own start-up path (the function main() calls)
// up to the first frame of the sign-in screen, against a bare Qt Quick window, both spawned as
// fresh processes on the same platform plugin.

#include "kelvory_app.h"
#include "providers/auth_provider.h"
#include "startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickView>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

void reportAndQuit()
{
    std::puts("first-frame");
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Child: the real start-up, until the sign-in screen has been drawn once.
int runApplication(int argc, char **argv)
{
    prepareApplication();
    QGuiApplication application(argc, argv);
    const auto runtime = startKelvory();
    if (!runtime)
        return 1;
    AuthProvider *auth = KelvoryApp::create(nullptr, nullptr)->auth();
    QObject::connect(runtime->window(), &QQuickWindow::frameSwapped, runtime->window(), [auth] {
        if (auth->status() == AuthStatus::Unauthenticated)
            reportAndQuit();
    });
    return QGuiApplication::exec();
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

void spawnUntilFirstFrame(benchmark::State &state, const char *mode)
{
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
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

void BM_KelvorySignInScreen(benchmark::State &state)
{
    spawnUntilFirstFrame(state, "--application");
}

BENCHMARK(BM_BareQuickWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KelvorySignInScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--application") == 0)
        return runApplication(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0)
        return runBareWindow(argc, argv);

    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
