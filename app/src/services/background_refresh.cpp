/*
 * Registers the periodic refresh with the platform scheduler and runs each pass of it. Every 15
 * minutes the scheduler calls callbackDispatcher, which builds its own network manager and
 * ApiClient from the DeviceContext. It restores the stored session and, only when a token comes
 * back, fetches the tasks and hands them to the widget and the notifications.
 */
#include "services/background_refresh.h"

#include "logging.h"
#include "platform/background_scheduler.h"
#include "services/api_client.h"
#include "services/notification_service.h"
#include "services/todo_service.h"
#include "services/widget_service.h"

#include <QNetworkAccessManager>

void initBackgroundRefresh(BackgroundScheduler &scheduler, DeviceContext context)
{
    try {
        // The context is captured by value, so every run gets its own copy of the store pointers
        // and the service address.
        scheduler.registerPeriodic(QStringLiteral("kelvory-refresh"), std::chrono::minutes(15),
                                   [context] { return callbackDispatcher(context); });
    } catch (const BackgroundError &error) {
        qCDebug(lcBackground).noquote() << "Background refresh unavailable: " + QString::fromUtf8(error.what());
    }
}

QCoro::Task<bool> callbackDispatcher(DeviceContext context)
{
    try {
        // The manager and the client live in the coroutine frame, so they stay alive across the
        // waits below and are destroyed when the run ends.
        QNetworkAccessManager network;
        ApiClient api(&network, context.secureStore, context.apiBase, context.sharedStore);
        co_await api.loadTokens();
        // No token was restored (none stored, or one marked as ended), so nothing is fetched and
        // the run still counts as done.
        if (!api.accessToken())
            co_return true;
        TodoService todos(&api);
        const QList<Todo> all = co_await todos.fetchTodos();
        context.widget->update(all);
        context.notifications->sync(all);
    } catch (const std::exception &) {
        // A failed run waits for the next period like a good one.
    }
    co_return true;
}
