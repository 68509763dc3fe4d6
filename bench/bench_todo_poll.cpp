// A poll that brings 10,000 unchanged tasks: from the answer's bytes to the updated TodoProvider
// and its list models (decode, records, diff by id), against the bare simdjson parse of the same
// bytes in the same run. The steps of the poll are also measured alone, to show where its time
// goes: the parse into a fresh parser (as every answer is parsed), decoding the records, and
// handing an equal list to the provider.

#include "models/json_document.h"
#include "models/record_read.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/todo_provider.h"
#include "services/api_client.h"
#include "services/settings_service.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace {

constexpr int kTaskCount = 10000;

// A task list as the service sends it: every key of a task, dates over a few weeks, some
// reminders and attachments, a few groups, some tasks shared with the person.
QByteArray taskListAnswer()
{
    const char *groupNames[] = { "Work", "Clients", "Personal", "Shopping", "Garden" };
    const char *groupColors[] = { "#3b82f6", "#14b8a6", "#f59e0b", "#ef4444", "#22c55e" };
    const char *labels[] = { "Low", "Medium", "High" };
    auto list = nlohmann::ordered_json::array();
    for (int i = 0; i < kTaskCount; ++i) {
        const int group = i % 5;
        const QDate due = QDate(2025, 3, 1).addDays(i % 40);
        nlohmann::ordered_json task;
        task["id"] = 100000 + i;
        task["title"] = "Prepare the quarterly report section " + std::to_string(i);
        task["notes"] = i % 3 == 0
            ? "Collect the figures from the shared folder and check them with the team before sending."
            : "";
        task["category"] = 10 + group;
        task["category_name"] = groupNames[group];
        task["category_color"] = groupColors[group];
        task["priority"] = 1 + i % 3;
        task["priority_label"] = labels[i % 3];
        task["due_date"]
            = i % 7 == 6 ? nlohmann::ordered_json() : nlohmann::ordered_json(due.toString(Qt::ISODate).toStdString());
        task["due_time"] = i % 2 == 0 ? nlohmann::ordered_json("09:30:00") : nlohmann::ordered_json();
        task["completed"] = i % 4 == 0;
        task["auto_complete"] = i % 10 == 0;
        task["estimated_minutes"] = i % 5 == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(15 * (1 + i % 8));
        task["access"] = i % 9 == 0 ? "write" : "owner";
        task["is_shared"] = i % 9 == 0;
        task["owner_name"] = i % 9 == 0 ? nlohmann::ordered_json("Bo Berg") : nlohmann::ordered_json();
        auto reminders = nlohmann::ordered_json::array();
        if (i % 3 == 0)
            reminders.push_back(
                { { "id", 500000 + i }, { "remind_at", due.toString(Qt::ISODate).toStdString() + "T07:00:00Z" } });
        task["reminders"] = reminders;
        auto attachments = nlohmann::ordered_json::array();
        if (i % 20 == 0)
            attachments.push_back({ { "id", 700000 + i }, { "name", "figures.xlsx" }, { "size_bytes", 12800 },
                { "size_label", "12 KB" }, { "content_type", "application/vnd.ms-excel" },
                { "url", "http://127.0.0.1:8080/api/attachments/" + std::to_string(700000 + i) + "/download/" } });
        task["attachments"] = attachments;
        task["created_at"] = "2025-02-20T08:15:00Z";
        list.push_back(std::move(task));
    }
    return QByteArray::fromStdString(list.dump());
}

QByteArray groupListAnswer()
{
    return R"([{"id":10,"name":"Work","color":"#3b82f6","todo_count":1500,"parent":null,"parent_name":null,"access":"owner","is_shared":false,"share_count":0,"owner_name":null},
{"id":11,"name":"Clients","color":"#14b8a6","todo_count":1500,"parent":10,"parent_name":"Work","access":"owner","is_shared":false,"share_count":0,"owner_name":null},
{"id":12,"name":"Personal","color":"#f59e0b","todo_count":1500,"parent":null,"parent_name":null,"access":"owner","is_shared":false,"share_count":0,"owner_name":null},
{"id":13,"name":"Shopping","color":"#ef4444","todo_count":1500,"parent":null,"parent_name":null,"access":"owner","is_shared":true,"share_count":2,"owner_name":null},
{"id":14,"name":"Garden","color":"#22c55e","todo_count":1500,"parent":null,"parent_name":null,"access":"write","is_shared":true,"share_count":0,"owner_name":"Bo Berg"}])";
}

const QByteArray &tasksBytes()
{
    static const QByteArray bytes = taskListAnswer();
    return bytes;
}

const QByteArray &groupsBytes()
{
    static const QByteArray bytes = groupListAnswer();
    return bytes;
}

// The provider as it stands after the first load, with nothing listening.
struct LoadedProvider
{
    LoadedProvider() :
        api(&network, &secureStore, QStringLiteral("http://127.0.0.1:9")),
        settings(&sharedStore),
        provider(&api, &settings)
    {
        poll();
    }

    // What a load does with the answers' bytes once they are in.
    void poll()
    {
        const JsonDocument tasks = JsonDocument::parse(tasksBytes());
        const JsonDocument groups = JsonDocument::parse(groupsBytes());
        provider.applyLoaded(
            json::readList<Todo>(json::answerRoot(tasks)), json::readList<Category>(json::answerRoot(groups)), {});
    }

    QNetworkAccessManager network;
    MemorySecureStore secureStore;
    MemorySharedStore sharedStore;
    ApiClient api;
    SettingsService settings;
    TodoProvider provider;
};

void BM_BareParse(benchmark::State &state)
{
    const QByteArray &bytes = tasksBytes();
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("the answer is not JSON");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The same parse into a parser kept from one answer to the next, which spares the allocation
// and first touch of the parser's buffers that a fresh parser pays for.
void BM_BareParseReused(benchmark::State &state)
{
    const QByteArray &bytes = tasksBytes();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("the answer is not JSON");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
}

// The poll's first two steps alone, to show where its time goes.
void BM_DecodeRecords(benchmark::State &state)
{
    for (auto _ : state) {
        const JsonDocument tasks = JsonDocument::parse(tasksBytes());
        benchmark::DoNotOptimize(json::readList<Todo>(json::answerRoot(tasks)));
    }
}

void BM_DocumentParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonDocument::parse(tasksBytes()));
}

void BM_PollUnchanged(benchmark::State &state, TodoFilter::Value filter)
{
    LoadedProvider loaded;
    loaded.provider.setFilter(filter);
    for (auto _ : state)
        loaded.poll();
    if (loaded.provider.todos().size() != kTaskCount)
        state.SkipWithError("the tasks were not loaded");
    state.SetBytesProcessed(int64_t(state.iterations()) * tasksBytes().size());
}

// The last step alone: an equal list, decoded apart from the loaded one, handed to the provider.
void BM_ApplyUnchanged(benchmark::State &state)
{
    LoadedProvider loaded;
    const JsonDocument tasks = JsonDocument::parse(tasksBytes());
    const QList<Todo> todos = json::readList<Todo>(json::answerRoot(tasks));
    const QList<Category> categories = loaded.provider.categories();
    for (auto _ : state)
        loaded.provider.applyLoaded(todos, categories, {});
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PollUnchanged, all, TodoFilter::All)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PollUnchanged, today, TodoFilter::Today)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
