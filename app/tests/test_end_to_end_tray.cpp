// The tray widget against the real service with the demo data, started in-process on a free
// loopback port: the menu lists the demo person's open tasks, choosing one ticks it off on the
// service, and the menu is published again without it.

#include "await_task.h"
#include "in_process_service.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "platform/tray_widget_bridge.h"
#include "providers/auth_provider.h"
#include "providers/todo_provider.h"
#include "services/api_client.h"
#include "services/settings_service.h"
#include "services/todo_service.h"
#include "services/widget_interaction.h"
#include "services/widget_service.h"

#include <QAction>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QTest>

namespace {

// The titles of the tasks the tray menu offers (its page submenus included).
QStringList menuTasks(QMenu *menu)
{
    QStringList titles;
    for (QAction *action : menu->actions()) {
        if (action->menu())
            titles << menuTasks(action->menu());
        else if (action->text().contains(u'\t'))
            titles << action->text().section(u'\t', 0, 0);
    }
    return titles;
}

QAction *menuTask(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) == title)
            return action;
    }
    return nullptr;
}

} // namespace

class TestEndToEndTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void trayTicksOffATask();

private:
    std::unique_ptr<InProcessService> m_service;
    QString m_base;
};

void TestEndToEndTray::initTestCase()
{
    m_service = std::make_unique<InProcessService>(InProcessService::seedDemo);
    QVERIFY(m_service->isRunning());
    m_base = m_service->baseUrl();
}

void TestEndToEndTray::trayTicksOffATask()
{
    QNetworkAccessManager network;
    MemorySecureStore secureStore;
    MemorySharedStore sharedStore;
    SettingsService settings(&sharedStore);
    sharedStore.writeText("widget_sort", "none");
    ApiClient api(&network, &secureStore, m_base);
    AuthProvider auth(&api);
    TodoProvider todos(&api, &settings);
    TrayWidgetBridge tray(&sharedStore);
    WidgetService widget(&sharedStore, &settings, &tray);
    todos.addTaskListListener(&widget);
    const DeviceContext device{&secureStore, &sharedStore, m_base, &widget, nullptr};
    tray.setTapHandler([device](const QUrl &address) { widgetInteractionCallback(address, device); });

    awaitTask(auth.login(QStringLiteral("demo"), QStringLiteral("kelvory-demo")));
    awaitTask(todos.load());

    // The menu holds the open tasks the person may tick off, and nothing completed.
    QStringList open;
    for (const Todo &todo : todos.todos()) {
        if (!todo.completed())
            open << todo.title();
    }
    QVERIFY(open.size() >= 2);
    const QStringList listed = menuTasks(tray.menu());
    QCOMPARE(listed.first(), open.first());
    for (const QString &title : listed)
        QVERIFY2(open.contains(title), qPrintable(title));
    QCOMPARE(sharedStore.readInt("open_count"), open.size());

    const QString chosen = listed.first();
    QAction *action = menuTask(tray.menu(), chosen);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QTRY_COMPARE(sharedStore.readInt("open_count"), open.size() - 1);
    QVERIFY(!menuTasks(tray.menu()).contains(chosen));

    TodoService service(&api);
    bool completedOnService = false;
    for (const Todo &todo : awaitTask(service.fetchTodos())) {
        if (todo.title() == chosen)
            completedOnService = todo.completed();
    }
    QVERIFY(completedOnService);
}

QTEST_MAIN(TestEndToEndTray)
#include "test_end_to_end_tray.moc"
