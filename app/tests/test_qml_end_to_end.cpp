// The main screen and the time views driven as a person would, against the real service started
// in-process on a free loopback port with the demo data, signed in as the demo account.

#include "await_task.h"
#include "in_process_service.h"
#include "kelvory_app.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/auth_provider.h"
#include "services/api_client.h"
#include "services/api_exception.h"
#include "services/settings_service.h"
#include "services/todo_service.h"

#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

// The service with the demo data and the application root signed in to it. QML reaches it as
// the singleton Service of the module KelvoryEndToEnd; its calls ask the service directly, past
// the screens, to see what a change left there.
class ServiceFixture : public QObject
{
    Q_OBJECT

public:
    ServiceFixture() : m_service(InProcessService::seedDemo)
    {
        m_api = std::make_unique<ApiClient>(&m_network, &m_secureStore, m_service.baseUrl());
        m_settings = std::make_unique<SettingsService>(&m_sharedStore);
        m_app = std::make_unique<KelvoryApp>(m_api.get(), m_settings.get());
        m_todos = std::make_unique<TodoService>(m_api.get());
        awaitTask(m_app->auth()->login(QStringLiteral("demo"), QStringLiteral("kelvory-demo")));
    }

    // The demo account's task ids in the service's order.
    Q_INVOKABLE QVariantList taskIds()
    {
        QVariantList ids;
        for (const Todo &todo : awaitTask(m_todos->fetchTodos()))
            ids.append(todo.id());
        return ids;
    }

    // "open", "done" or "gone".
    Q_INVOKABLE QString taskState(qint64 id)
    {
        for (const Todo &todo : awaitTask(m_todos->fetchTodos())) {
            if (todo.id() == id)
                return todo.completed() ? QStringLiteral("done") : QStringLiteral("open");
        }
        return QStringLiteral("gone");
    }

    // The task's due moment on the service as "yyyy-MM-dd HH:mm" with its estimate in minutes
    // after a space ("2026-03-25 10:00 45"); empty when the task is gone.
    Q_INVOKABLE QString taskDue(qint64 id)
    {
        for (const Todo &todo : awaitTask(m_todos->fetchTodos())) {
            if (todo.id() == id && todo.dueDate()) {
                return QStringLiteral("%1 %2 %3")
                    .arg(todo.dueDate()->toString(Qt::ISODate), todo.dueTime().value_or(QString()).left(5))
                    .arg(todo.estimatedMinutes().value_or(0));
            }
        }
        return {};
    }

    // Deletes the task on the service, behind the screens' back.
    Q_INVOKABLE void deleteTask(qint64 id) { awaitTask(m_todos->deleteTodo(id)); }

    // Each group the demo account sees, as its path ("Work / Clients").
    Q_INVOKABLE QStringList groupPaths()
    {
        QStringList paths;
        for (const Category &group : awaitTask(m_todos->fetchCategories()))
            paths.append(group.pathLabel());
        return paths;
    }

private:
    InProcessService m_service;
    QNetworkAccessManager m_network;
    MemorySecureStore m_secureStore;
    MemorySharedStore m_sharedStore;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<KelvoryApp> m_app;
    std::unique_ptr<TodoService> m_todos;
};

class EndToEndSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_fixture = std::make_unique<ServiceFixture>();
        qmlRegisterSingletonInstance("KelvoryEndToEnd", 1, 0, "Service", m_fixture.get());
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void cleanupTestCase() { m_fixture.reset(); }

private:
    std::unique_ptr<ServiceFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(kelvory_qml_end_to_end, EndToEndSetup)

#include "test_qml_end_to_end.moc"
