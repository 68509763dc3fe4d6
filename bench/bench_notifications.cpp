// Rescheduling reminders from a large list: one sync pass over 10,000 open tasks with 20,000
// future reminders (spread over the coming week) and a due notice for every task without
// reminders, into the in-process scheduler over an in-memory desktop. Each pass cancels the
// previous one's 20,000 pending notices first, as a list reload does.

#include "models/json_document.h"
#include "models/todo.h"
#include "platform/memory_notification_poster.h"
#include "platform/memory_shared_store.h"
#include "platform/notification_scheduler.h"
#include "services/notification_service.h"
#include "services/settings_service.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

QList<Todo> tasksWithReminders(int count)
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(3600);
    QList<Todo> todos;
    todos.reserve(count);
    for (int id = 1; id <= count; ++id) {
        QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"title\":\"Task " + QByteArray::number(id)
                        + "\",\"completed\":false,\"reminders\":[";
        for (int r = 0; r < 2; ++r) {
            // Minutes over the coming week, a different moment for every reminder.
            const QDateTime at = start.addSecs(60 * ((id * 2 + r) * 7919 % (7 * 24 * 60)));
            json += (r ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(id * 2 + r) + ",\"remind_at\":\""
                  + at.toString(Qt::ISODate).toUtf8() + "\"}";
        }
        json += "]}";
        todos.append(Todo::fromJson(JsonDocument::parse(json).root()));
    }
    return todos;
}

void syncTenThousandTasks(benchmark::State &state)
{
    const QList<Todo> todos = tasksWithReminders(10'000);
    MemoryNotificationPoster poster;
    MemorySharedStore store;
    SettingsService settings(&store);
    NotificationScheduler scheduler(&poster);
    NotificationService service(&scheduler, &settings);
    service.sync(todos);
    for (auto _ : state)
        service.sync(todos);
    state.counters["pending"] = double(scheduler.pendingCount());
}

} // namespace

BENCHMARK(syncTenThousandTasks)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The pass's log line would be written at every iteration.
    QLoggingCategory::setFilterRules(QStringLiteral("kelvory.notifications.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
