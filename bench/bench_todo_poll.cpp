// A poll that brings 10,000 unchanged tasks: from the answer's bytes to the updated TodoProvider
// and its list models (decode, records, diff by id), against the bare simdjson parse of the same
// bytes in the same run. The steps of the poll are also measured alone, to show where its time
// goes: the parse into a fresh parser (as every answer is parsed), decoding the records, and
// handing an equal list to the provider.

#include "task_list_answers.h"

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
#include <simdjson.h>

namespace {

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
