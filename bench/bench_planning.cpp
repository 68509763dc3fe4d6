// Planning over large task lists: buildWeek for a 7-day plan and nowSlices, each against the
// floor, one pass that only computes windowFor for every task. Tasks and events are read from
// generated JSON through the real record readers. For N tasks there are N / 5 events; due
// dates spread over nine weeks around the planned week, so about a ninth of the dated tasks
// land in it.

#include "models/json_document.h"
#include "models/now_slices.h"
#include "models/record_read.h"
#include "models/week_plan.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

const QDate weekStart(2025, 3, 10);
const QDateTime now(QDate(2025, 3, 12), QTime(10, 7));

// A small fixed-seed generator, so every run plans the same lists.
class Numbers
{
public:
    explicit Numbers(std::uint64_t seed) : m_state(seed) { }

    int below(int limit)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % std::uint64_t(limit));
    }

private:
    std::uint64_t m_state;
};

QByteArray taskJson(int id, Numbers &numbers)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"title\":\"Task " + QByteArray::number(id) + "\"";
    if (numbers.below(10) > 0) {
        const QDate due = weekStart.addDays(numbers.below(63) - 28);
        json += ",\"due_date\":\"" + due.toString(Qt::ISODate).toUtf8() + "\"";
        if (numbers.below(10) < 7) {
            const int quarter = 28 + numbers.below(56);
            json += ",\"due_time\":\"" + QTime(quarter / 4, quarter % 4 * 15).toString("HH:mm:ss").toUtf8() + "\"";
        }
        if (numbers.below(10) < 6)
            json += ",\"estimated_minutes\":" + QByteArray::number(15 + 15 * numbers.below(16));
    }
    if (numbers.below(10) < 3)
        json += ",\"completed\":true";
    return json + "}";
}

QByteArray eventJson(int id, Numbers &numbers)
{
    const QDateTime start(
        weekStart.addDays(numbers.below(63) - 28), QTime(7 + numbers.below(14), 30 * numbers.below(2)));
    const QDateTime end = start.addSecs(60 * (30 + 30 * numbers.below(4)));
    // Half of the feeds send UTC with a designator, half local wall-clock time.
    const bool utc = id % 2 == 0;
    const auto text = [&](const QDateTime &moment) {
        return (utc ? moment.toUTC().toString(Qt::ISODate) : moment.toString(Qt::ISODate)).toUtf8();
    };
    return "{\"id\":" + QByteArray::number(id) + ",\"summary\":\"Event\",\"starts_at\":\"" + text(start)
        + "\",\"ends_at\":\"" + text(end) + "\"}";
}

template<typename T> QList<T> generate(int count, std::uint64_t seed, QByteArray (*make)(int, Numbers &))
{
    Numbers numbers(seed);
    QByteArray json = "[";
    for (int i = 0; i < count; ++i)
        json += (i ? "," : "") + make(i + 1, numbers);
    json += "]";
    return json::readList<T>(JsonDocument::parse(json).root());
}

const QList<Todo> &tasks(int count)
{
    static QMap<int, QList<Todo>> lists;
    if (!lists.contains(count))
        lists.insert(count, generate<Todo>(count, 7, taskJson));
    return lists[count];
}

const QList<CalendarEvent> &events(int count)
{
    static QMap<int, QList<CalendarEvent>> lists;
    if (!lists.contains(count))
        lists.insert(count, generate<CalendarEvent>(count, 11, eventJson));
    return lists[count];
}

void windowFloor(benchmark::State &state)
{
    const QList<Todo> &todos = tasks(int(state.range(0)));
    for (auto _ : state) {
        for (const Todo &todo : todos)
            benchmark::DoNotOptimize(windowFor(todo));
    }
    state.SetItemsProcessed(state.iterations() * todos.size());
}

void weekPlan(benchmark::State &state)
{
    const QList<Todo> &todos = tasks(int(state.range(0)));
    const QList<CalendarEvent> &calendar = events(int(state.range(0) / 5));
    const QDateTime start = weekStart.startOfDay();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildWeek(todos, start, calendar, now, 7, true));
    state.SetItemsProcessed(state.iterations() * todos.size());
}

void slicesOfNow(benchmark::State &state)
{
    const QList<Todo> &todos = tasks(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nowSlices(todos, now));
    state.SetItemsProcessed(state.iterations() * todos.size());
}

} // namespace

BENCHMARK(windowFloor)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(weekPlan)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(slicesOfNow)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
