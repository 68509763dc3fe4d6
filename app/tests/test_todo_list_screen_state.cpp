#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "recording_server.h"
#include "services/api_client.h"
#include "services/settings_service.h"
#include "views/todo_list_screen_state.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using Response = RecordingServer::Response;

// The main screen's polling and view choice, against a recording server. The test sends the
// timer's ticks itself, so the counts do not hang on how busy the machine is.
class TestTodoListScreenState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void pollsAndLoadsEventsEveryFourthTick();
    void backgroundPausesAndReturnReloadsAtOnce();
    void pickedViewLeavesTheDefaultAlone();

private:
    // How many requests went to paths starting with prefix.
    int sent(const QString &prefix) const;
    // One tick of the polling timer.
    void tick();

    std::unique_ptr<RecordingServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<MemorySecureStore> m_secureStore;
    std::unique_ptr<MemorySharedStore> m_sharedStore;
    std::unique_ptr<SettingsService> m_settingsService;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<TodoProvider> m_todos;
    std::unique_ptr<SettingsProvider> m_settings;
    std::unique_ptr<TodoListScreenState> m_state;
};

void TestTodoListScreenState::init()
{
    m_server = std::make_unique<RecordingServer>();
    m_server->on("GET", "/api/todos/", Response(200, "[]"));
    m_server->on("GET", "/api/categories/", Response(200, "[]"));
    m_server->on("GET", "/api/invitations/", Response(200, "[]"));
    // Any other path, including the calendar-events requests with their date query, gets an empty
    // events answer.
    m_server->setDefault(Response(200, R"({"events":[]})"));
    m_network = std::make_unique<QNetworkAccessManager>();
    m_secureStore = std::make_unique<MemorySecureStore>();
    m_sharedStore = std::make_unique<MemorySharedStore>();
    m_settingsService = std::make_unique<SettingsService>(m_sharedStore.get());
    m_api = std::make_unique<ApiClient>(m_network.get(), m_secureStore.get(), m_server->base());
    m_todos = std::make_unique<TodoProvider>(m_api.get(), m_settingsService.get());
    m_settings = std::make_unique<SettingsProvider>(m_settingsService.get());
    m_state = std::make_unique<TodoListScreenState>();
    m_state->setTodos(m_todos.get());
    m_state->setSettings(m_settings.get());
    // One hour is far longer than any test runs, so only tick() drives polling.
    m_state->setPollInterval(3600 * 1000);
}

void TestTodoListScreenState::cleanup()
{
    // Polling stops with the state; the loads on their way are let finish first.
    m_state.reset();
    // Waits for a load started before the reset to end, then lets the last replies settle before
    // the objects they touch are destroyed.
    QTRY_VERIFY(!m_todos->loading());
    QTest::qWait(100);
    // The providers go before the ApiClient and SettingsService they were built on, and the
    // network manager and server go last.
    m_settings.reset();
    m_todos.reset();
    m_api.reset();
    m_settingsService.reset();
    m_sharedStore.reset();
    m_secureStore.reset();
    m_network.reset();
    m_server.reset();
}

void TestTodoListScreenState::tick()
{
    // Emits the state's QTimer timeout signal by name, which runs the same slot a real tick would
    // without waiting out the interval.
    QMetaObject::invokeMethod(m_state->findChild<QTimer *>(), "timeout");
}

// Matches by prefix, so calendar-events requests count whatever date range their query carries.
int TestTodoListScreenState::sent(const QString &prefix) const
{
    int count = 0;
    for (const RecordingServer::Request &request : m_server->requests())
        count += request.path.startsWith(prefix) ? 1 : 0;
    return count;
}

void TestTodoListScreenState::pollsAndLoadsEventsEveryFourthTick()
{
    m_state->start();
    // start() itself loads tasks and events once.
    QTRY_COMPARE(sent("/api/todos/"), 1);
    QTRY_COMPARE(sent("/api/calendar-events/"), 1);
    QVERIFY(m_state->polling());

    // Three ticks load tasks only; the fourth loads events as well.
    for (int ticks = 1; ticks <= 3; ++ticks) {
        tick();
        QTRY_COMPARE(sent("/api/todos/"), 1 + ticks);
    }
    // Gives any events request from the three ticks time to reach the server, so the check below
    // cannot pass just by looking too early.
    QTest::qWait(50);
    QCOMPARE(sent("/api/calendar-events/"), 1);
    tick();
    QTRY_COMPARE(sent("/api/todos/"), 5);
    QTRY_COMPARE(sent("/api/calendar-events/"), 2);
}

void TestTodoListScreenState::backgroundPausesAndReturnReloadsAtOnce()
{
    // A 50 ms interval makes the real timer fire, so at least two task loads arrive on their own.
    m_state->setPollInterval(50);
    m_state->start();
    QTRY_VERIFY(sent("/api/todos/") >= 2);
    m_state->setForeground(false);
    QVERIFY(!m_state->polling());
    // The first wait lets requests already on their way land before the count is taken. The next
    // 300 ms then span six intervals with no new request.
    QTest::qWait(100);
    const int whileAway = int(m_server->requests().size());
    QTest::qWait(300);
    QCOMPARE(int(m_server->requests().size()), whileAway);
    // Back to one hour, so from here on only tick() counts.
    m_state->setPollInterval(3600 * 1000);

    // Back: one load and one events load at once, and the counter starts afresh.
    const int tasksBefore = sent("/api/todos/");
    const int eventsBefore = sent("/api/calendar-events/");
    m_state->setForeground(true);
    QVERIFY(m_state->polling());
    QTRY_COMPARE(sent("/api/todos/"), tasksBefore + 1);
    QTRY_COMPARE(sent("/api/calendar-events/"), eventsBefore + 1);
    for (int ticks = 1; ticks <= 3; ++ticks)
        tick();
    // Three ticks after the return load tasks only. If the counter had carried on from before, one
    // of them could have been a fourth tick and loaded events.
    QTRY_COMPARE(sent("/api/todos/"), tasksBefore + 4);
    QTest::qWait(50);
    QCOMPARE(sent("/api/calendar-events/"), eventsBefore + 1);
}

void TestTodoListScreenState::pickedViewLeavesTheDefaultAlone()
{
    // With nothing picked and no stored default, Auto resolves to the list view.
    QCOMPARE(m_state->viewChoice(), ViewChoice::Auto);
    QCOMPARE(m_state->resolvedView(), QStringLiteral("list"));

    m_state->pickView(ViewChoice::Week);
    QCOMPARE(m_state->resolvedView(), QStringLiteral("week"));
    // Picking a view changes only this screen: the stored default stays Auto and nothing is
    // written under default_view.
    QCOMPARE(m_settings->defaultView(), ViewChoice::Auto);
    QVERIFY(!m_sharedStore->readText("default_view"));

    // The picked view wins over the default for the rest of the visit.
    QSignalSpy changed(m_state.get(), &TodoListScreenState::viewChanged);
    m_settings->setDefaultView(ViewChoice::Day);
    QCOMPARE(m_state->resolvedView(), QStringLiteral("week"));
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestTodoListScreenState)
#include "test_todo_list_screen_state.moc"
