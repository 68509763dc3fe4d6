// The main screen's task list with 10,000 tasks, on the platform the benchmarks run on
// (offscreen): from the provider taking a loaded list to the first frame that shows it;
// scrolling through it, one frame per step, with the frame times' median and 99th percentile;
// and the memory the loaded list costs (resident size with 10,000 tasks against the same
// process with none).

#include "bench_window.h"
#include "models/json_document.h"
#include "models/record_read.h"
#include "providers/todo_provider.h"
#include "task_list_answers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

// The list in a window of its own.
struct ListWindow
{
    ListWindow() :
        scene(desktopWindowAround(R"(
            TaskList {
                objectName: "taskList"
                anchors.fill: parent
                now: new Date(2025, 2, 10, 9, 0)
            })")),
        list(scene.item(QStringLiteral("taskList"))),
        groups(json::readList<Category>(json::answerRoot(JsonDocument::parse(groupListAnswer()))))
    {
    }

    void show(const QList<Todo> &shown) { scene.app().todos()->applyLoaded(shown, groups, {}); }
    bool nextFrame() { return scene.nextFrame(); }

    // The 10,000 tasks, read from the answer on first use.
    const QList<Todo> &tasks()
    {
        if (loaded.isEmpty())
            loaded = json::readList<Todo>(json::answerRoot(JsonDocument::parse(taskListAnswer())));
        return loaded;
    }

    BenchWindow scene;
    QQuickItem *list;
    QList<Category> groups;
    QList<Todo> loaded;
};

ListWindow *theWindow = nullptr;

// The resident set size of this process, in megabytes.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void BM_ListFirstFrameOf10000Tasks(benchmark::State &state)
{
    ListWindow &w = *theWindow;
    for (auto _ : state) {
        w.tasks();
        w.show({});
        w.nextFrame();
        QElapsedTimer timer;
        timer.start();
        w.show(w.tasks());
        if (!w.nextFrame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_ScrollThrough10000Tasks(benchmark::State &state)
{
    ListWindow &w = *theWindow;
    w.show(w.tasks());
    w.nextFrame();
    w.list->setProperty("contentY", 0);
    std::vector<double> frames;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // One step of a wheel scroll: three lines.
        w.list->setProperty("contentY", w.list->property("contentY").toDouble() + 120);
        if (!w.nextFrame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        frames.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
}

void BM_MemoryOf10000Tasks(benchmark::State &state)
{
    ListWindow &w = *theWindow;
    double empty = 0;
    double loaded = 0;
    for (auto _ : state) {
        w.show({});
        w.nextFrame();
        empty = residentMegabytes();
        w.show(w.tasks());
        w.nextFrame();
        loaded = residentMegabytes();
    }
    state.counters["rss_0_tasks_MB"] = empty;
    state.counters["rss_10000_tasks_MB"] = loaded;
    state.counters["ratio"] = empty > 0 ? loaded / empty : 0;
}

// Memory first, so that "0 tasks" is the process before any list was loaded.
BENCHMARK(BM_MemoryOf10000Tasks)->Iterations(1);
BENCHMARK(BM_ListFirstFrameOf10000Tasks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ScrollThrough10000Tasks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char **argv)
{
    BenchApplication application(argc, argv);
    ListWindow window;
    if (!window.list) {
        std::fputs("bench_task_list: the list did not load\n", stderr);
        return 1;
    }
    window.nextFrame();
    theWindow = &window;
    return application.run();
}
