// The full-screen timeline left alone for 60 seconds with a day of tasks that runs now, on the
// platform the benchmarks run on (offscreen): the processor time the process spends meanwhile,
// as a share of one core. Only the 20-second clock tick should run.

#include "bench_window.h"
#include "models/json_document.h"
#include "models/todo.h"
#include "providers/todo_provider.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

// Eight tasks of 90 minutes on today's date, one of them running now.
QList<Todo> todaysTasks()
{
    QList<Todo> tasks;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 8; ++i) {
        const QDateTime due = now.addSecs((i - 3) * 5400 + 2700);
        const QByteArray json
            = QStringLiteral(R"({"id":%1,"title":"Task %1","due_date":"%2","due_time":"%3","estimated_minutes":90})")
                  .arg(i + 1)
                  .arg(due.date().toString(Qt::ISODate), due.time().toString(QStringLiteral("HH:mm")))
                  .toUtf8();
        tasks.append(Todo::fromJson(JsonDocument::parse(json).root()));
    }
    return tasks;
}

// Seconds of processor time (user and system) this process has used.
double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_ImmersiveIdleFor60Seconds(benchmark::State &state)
{
    double share = 0;
    for (auto _ : state) {
        // Settle first: the controls fade out 3 seconds after the screen opens.
        QEventLoop settle;
        QTimer::singleShot(5000, &settle, &QEventLoop::quit);
        settle.exec();

        const double before = processorSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop idle;
        QTimer::singleShot(60000, &idle, &QEventLoop::quit);
        idle.exec();
        share = (processorSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["cpu_percent_of_one_core"] = share * 100;
}

BENCHMARK(BM_ImmersiveIdleFor60Seconds)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    BenchApplication application(argc, argv);
    BenchWindow window(R"(
        import QtQuick
        import QtQuick.Controls
        import Kelvory
        ApplicationWindow {
            width: 1280
            height: 800
            visible: true
            Component.onCompleted: screen.open()
            ImmersiveScreen {
                id: screen
                fullScreen: false
            }
        })");
    if (!window.window()) {
        std::fputs("bench_immersive_idle: the window did not load\n", stderr);
        return 1;
    }
    window.app().todos()->applyLoaded(todaysTasks(), {}, {});
    window.nextFrame();
    return application.run();
}
