// The tray widget against the real service with the demo data, started in-process on a free
// loopback port: the menu lists the demo person's open tasks, choosing one ticks it off on the
// service, and the menu is published again without it.

#include "await_task.h"
#include "storage/database.h"
#include "demo/demo_seed.h"
#include "http/server.h"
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
#include <QHostAddress>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvory::server;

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
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Server> m_server;
    QString m_base;
};

void TestEndToEndTray::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = Database::open(m_dir.filePath("service.sqlite"));
    seedDemo(*m_db, QStringLiteral("kelvory-demo"));
    m_server = std::make_unique<Server>(*m_db);
    const quint16 port = m_server->listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    m_base = QStringLiteral("http://127.0.0.1:%1").arg(port);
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
