/*
 * Carries out the widget's toggle action in a short-lived client of its own. It checks the address
 * and id, loads the saved tokens, marks the task completed, refetches every task and hands the
 * list to the widget service.
 */
#include "services/widget_interaction.h"

#include "logging.h"
#include "services/api_client.h"
#include "services/todo_service.h"
#include "services/widget_service.h"

#include <QNetworkAccessManager>
#include <QUrlQuery>

QCoro::Task<> widgetInteractionCallback(QUrl uri, DeviceContext context)
{
    if (!uri.isValid() || uri.host() != u"toggle")
        co_return;
    const QString text = QUrlQuery(uri).queryItemValue(QStringLiteral("id"));
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Negative ids are rejected, and these include the -1 that the widget service publishes for
    // tasks the person may not change.
    if (!ok || id < 0)
        co_return;
    try {
        // The network manager and client are locals of this coroutine, so they stay alive across
        // its awaits and end with the call.
        QNetworkAccessManager network;
        ApiClient api(&network, context.secureStore, context.apiBase, context.sharedStore);
        co_await api.loadTokens();
        if (!api.accessToken())
            co_return;
        TodoService todos(&api);
        TodoUpdate done;
        done.completed = true;
        co_await todos.updateTodo(id, done);
        const QList<Todo> all = co_await todos.fetchTodos();
        context.widget->update(all);
    } catch (const std::exception &error) {
        qCDebug(lcWidget).noquote() << "Widget toggle failed: " + QString::fromUtf8(error.what());
    }
}
