// The week grid with 2,000 timed tasks and 500 calendar events in one week, against the same
// grid with 20 tasks, on the platform the benchmarks run on (offscreen): planning the week and
// drawing the grid's first frame; the frame after a new plan of the same days (a reload, the
// redraw of the clock); frame times while a block is dragged; frame times while the hour area
// scrolls. A frame asked for waits the platform's update delay first (5 ms unless
// QT_QPA_UPDATE_IDLE_TIME says otherwise), which the frame times include.

#include "bench_window.h"

#include "models/calendar_event.h"
#include "models/json_document.h"
#include "models/todo.h"
#include "models/week_plan.h"

#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

const QDateTime weekStart(QDate(2026, 3, 23), QTime(0, 0));
const QDateTime now(QDate(2026, 3, 25), QTime(10, 0));

// `count` tasks spread over the week's days and hours, 15 to 120 minutes long, in five groups.
QList<Todo> timedTasks(int count)
{
    QList<Todo> tasks;
    for (int i = 0; i < count; ++i) {
        const QDate day = weekStart.date().addDays(i % 7);
        const QTime due(6 + (i * 7) % 16, (i * 5) % 60);
        const QByteArray json = QStringLiteral(
            R"({"id":%1,"title":"Task %1","priority":2,"due_date":"%2","due_time":"%3","estimated_minutes":%4,"category_color":"#%5"})")
                                    .arg(i + 1)
                                    .arg(day.toString(Qt::ISODate), due.toString(QStringLiteral("HH:mm")))
                                    .arg(15 + (i * 13) % 106)
                                    .arg(QStringList { "14b8a6", "0ea5e9", "a855f7", "f59e0b", "10b981" }.at(i % 5))
                                    .toUtf8();
        tasks.append(Todo::fromJson(JsonDocument::parse(json).root()));
    }
    return tasks;
}

QList<CalendarEvent> events(int count)
{
    QList<CalendarEvent> events;
    for (int i = 0; i < count; ++i) {
        const QDateTime start = weekStart.addDays(i % 7).addSecs((7 + (i * 3) % 12) * 3600).toUTC();
        const QByteArray json = QStringLiteral(R"({"id":%1,"summary":"Event %1","starts_at":"%2","ends_at":"%3"})")
                                    .arg(i + 1)
                                    .arg(start.toString(Qt::ISODate), start.addSecs(1800).toString(Qt::ISODate))
                                    .toUtf8();
        events.append(CalendarEvent::fromJson(JsonDocument::parse(json).root()));
    }
    return events;
}

// The grid alone in a window the size of a desktop window.
struct GridWindow
{
    GridWindow() :
        scene(desktopWindowAround(R"(
            WeekGrid {
                objectName: "weekGrid"
                anchors.fill: parent
                now: new Date(2026, 2, 25, 10, 0)
            })")),
        grid(scene.item(QStringLiteral("weekGrid"))),
        hours(grid ? grid->findChild<QQuickItem *>(QStringLiteral("hourArea")) : nullptr)
    {
    }

    void show(const WeekPlan &plan) { grid->setProperty("plan", QVariant::fromValue(plan)); }
    bool nextFrame() { return scene.nextFrame(); }
    // Since `start`, up to the moment the frame that nextFrame() waited for was handed on.
    double millisecondsToFrame(std::chrono::steady_clock::time_point start) const
    {
        return std::chrono::duration<double, std::milli>(scene.lastFrameAt() - start).count();
    }

    BenchWindow scene;
    QQuickItem *grid;
    QQuickItem *hours;
};

GridWindow *theWindow = nullptr;

// Argument 0: the 20-task week; 1: 2,000 tasks and 500 events.
WeekPlan plannedWeek(int64_t busy)
{
    static const QList<Todo> few = timedTasks(20);
    static const QList<Todo> many = timedTasks(2000);
    static const QList<CalendarEvent> manyEvents = events(500);
    return buildWeek(busy ? many : few, weekStart, busy ? manyEvents : QList<CalendarEvent>(), now, 7, true);
}

void BM_PlanAndFirstFrame(benchmark::State &state)
{
    GridWindow &w = *theWindow;
    plannedWeek(state.range(0));
    for (auto _ : state) {
        w.show(WeekPlan());
        w.nextFrame();
        const auto start = std::chrono::steady_clock::now();
        w.show(plannedWeek(state.range(0)));
        if (!w.nextFrame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(w.millisecondsToFrame(start) / 1000);
    }
}

// Hands the grid a plan of the same days and items, built afresh as a reload builds it, and
// times it to the next frame.
void BM_NewPlanFrame(benchmark::State &state)
{
    GridWindow &w = *theWindow;
    w.show(plannedWeek(state.range(0)));
    w.nextFrame();
    for (auto _ : state) {
        const WeekPlan plan = plannedWeek(state.range(0));
        const auto start = std::chrono::steady_clock::now();
        w.show(plan);
        if (!w.nextFrame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(w.millisecondsToFrame(start) / 1000);
    }
}

// Moves Wednesday's first task block up and down by 5-pixel steps, a frame per step.
void BM_DragFrames(benchmark::State &state)
{
    GridWindow &w = *theWindow;
    const WeekPlan plan = plannedWeek(state.range(0));
    w.show(plan);
    w.nextFrame();
    const QList<PlacedTask> &wednesday = plan.days().at(2).timed();
    const auto task = std::find_if(wednesday.begin(), wednesday.end(), [](const PlacedTask &placed) { return placed.todo().has_value(); });
    QMetaObject::invokeMethod(w.grid, "beginDrag", Q_ARG(QVariant, 2), Q_ARG(QVariant, QVariant::fromValue(*task)));
    std::vector<double> frames;
    int step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double dy = 5.0 * (step++ % 40 - 20);
        QMetaObject::invokeMethod(w.grid, "dragBy", Q_ARG(QVariant, 0), Q_ARG(QVariant, 0.0), Q_ARG(QVariant, dy));
        if (!w.nextFrame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        frames.push_back(w.millisecondsToFrame(start));
        state.SetIterationTime(frames.back() / 1000);
    }
    QMetaObject::invokeMethod(w.grid, "endDrag");
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
}

// Scrolls the hour area down and back up by 40 pixels a frame. Beside the frame times, the
// processor time the process spent on each frame: on a machine busy with other work the two part.
void BM_ScrollFrames(benchmark::State &state)
{
    GridWindow &w = *theWindow;
    w.show(plannedWeek(state.range(0)));
    w.nextFrame();
    const double largest = w.hours->property("contentHeight").toDouble() - w.hours->height();
    std::vector<double> frames;
    std::vector<double> work;
    double direction = 40;
    for (auto _ : state) {
        const std::clock_t used = std::clock();
        const auto start = std::chrono::steady_clock::now();
        double next = w.hours->property("contentY").toDouble() + direction;
        if (next < 0 || next > largest) {
            direction = -direction;
            next = std::clamp(next, 0.0, largest);
        }
        w.hours->setProperty("contentY", next);
        if (!w.nextFrame()) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        frames.push_back(w.millisecondsToFrame(start));
        work.push_back(double(std::clock() - used) * 1000 / CLOCKS_PER_SEC);
        state.SetIterationTime(frames.back() / 1000);
    }
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["cpu_p99_ms"] = percentile(work, 0.99);
}

BENCHMARK(BM_PlanAndFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_NewPlanFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DragFrames)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ScrollFrames)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char **argv)
{
    BenchApplication application(argc, argv);
    GridWindow window;
    if (!window.hours) {
        std::fputs("bench_week_grid: the grid did not load\n", stderr);
        return 1;
    }
    window.nextFrame();
    theWindow = &window;
    return application.run();
}
