#include "await_task.h"
#include "models/json_document.h"
#include "models/record_read.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/task_list_listener.h"
#include "providers/todo_provider.h"
#include "recording_server.h"
#include "services/api_client.h"
#include "services/api_exception.h"
#include "services/settings_service.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Response = RecordingServer::Response;

// The text expected whenever an answer cannot be read; it is the same as when the server is not
// reached.
const QString kUnreachable = QStringLiteral("Could not reach the server. Check your connection.");

// One task as the service sends it; due is a plain date or empty for none.
QByteArray todoJson(qint64 id, const QString &title, bool completed = false, const QString &due = {},
    const QString &access = QStringLiteral("owner"))
{
    // No date becomes JSON null rather than a missing field. The title and access go in without
    // escaping, so callers pass plain text.
    const QString dueValue = due.isEmpty() ? QStringLiteral("null") : QStringLiteral("\"%1\"").arg(due);
    // The first arg fills %1 with the id, and the multi-argument arg then fills %2 to %5 in order.
    return QStringLiteral(R"({"id":%1,"title":"%2","completed":%3,"due_date":%4,"access":"%5"})")
        .arg(id)
        .arg(title, completed ? QStringLiteral("true") : QStringLiteral("false"), dueValue, access)
        .toUtf8();
}

QByteArray listJson(const QList<QByteArray> &items)
{
    // An empty list gives "[]".
    return '[' + items.join(',') + ']';
}

template<typename T> QList<T> readList(const QByteArray &json)
{
    // Parses the text and reads a list of T from the answer's root, for comparing against what the
    // provider holds.
    return json::readList<T>(json::answerRoot(JsonDocument::parse(json)));
}

Todo readTodo(const QByteArray &json)
{
    // Wraps one object in an array so it can go through readList.
    return readList<Todo>('[' + json + ']').first();
}

QList<qint64> idsOf(const QList<Todo> &todos)
{
    QList<qint64> ids;
    for (const Todo &todo : todos)
        ids.append(todo.id());
    return ids;
}

// Defines categories 7 "Work" and 8 "Home"; the category-filter tests rely on 7 being named Work.
const QByteArray kCategories = R"([{"id":7,"name":"Work"},{"id":8,"name":"Home"}])";
// Defines one invitation, id 9, for the group Garden. The invitation paths and the accepted notice
// below are built from it.
const QByteArray kInvitations = R"([{"id":9,"target_name":"Garden","from_name":"Bo"}])";

class RecordingListener : public TaskListListener
{
public:
    // Adds one entry per hand-off, so published.size() counts hand-offs, not tasks.
    void tasksPublished(const QList<Todo> &todos) override { published.append(idsOf(todos)); }
    QList<QList<qint64>> published;
};

// Every signal by which a view learns that rows changed.
class ModelSignals
{
public:
    explicit ModelSignals(QAbstractItemModel *model) :
        inserted(model, &QAbstractItemModel::rowsInserted),
        removed(model, &QAbstractItemModel::rowsRemoved),
        moved(model, &QAbstractItemModel::rowsMoved),
        changed(model, &QAbstractItemModel::dataChanged),
        reset(model, &QAbstractItemModel::modelReset),
        layout(model, &QAbstractItemModel::layoutChanged)
    {
    }
    // Zero means a view attached to the model saw no change of any kind.
    qsizetype total() const
    {
        return inserted.count() + removed.count() + moved.count() + changed.count() + reset.count() + layout.count();
    }

    QSignalSpy inserted, removed, moved, changed, reset, layout;
};

// Waits until the server has recorded `count` requests; false when they stop coming.
bool awaitRequestCount(const RecordingServer &server, QSignalSpy &received, qsizetype count)
{
    // Checks the count before each wait, so requests that arrived before the call need no signal.
    // QSignalSpy::wait gives up after its default five seconds.
    while (server.requests().size() < count) {
        if (!received.wait())
            return false;
    }
    return true;
}

using Operation = std::function<QCoro::Task<>(TodoProvider &)>;

} // namespace

// QTest data columns need these types registered with the meta-type system.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(std::function<void(TodoProvider &)>)
Q_DECLARE_METATYPE(RecordingServer::Response)

class TestTodoProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void modelFollowsListById_data();
    void modelFollowsListById();

    void loadFillsListsCountsAndFilters();
    void pollWithUnchangedListEmitsNothing();
    void unchangedVersionsAreNotReadAgain();
    void categoryFilterReloadsAndNamesActiveCategory();
    void failedLoadKeepsLists_data();
    void failedLoadKeepsLists();
    void invitationsFailureDoesNotFailLoad();
    void overlappingLoadsLastToFinishDecides();
    void olderFailureLeavesNoErrorOverNewerList();
    void forgettingDropsListsAndLateAnswers();
    void eventsFailureEmptiesEvents();

    void toggleReadOnlySendsNothing();
    void toggleOfflineSpringsBack();
    void toggleAnswerLandsOnListAsItStandsThen_data();
    void toggleAnswerLandsOnListAsItStandsThen();
    void deleteRemovesAtOnce_data();
    void deleteRemovesAtOnce();
    void invitationAnswersRemoveCardAtOnce();
    void operationsEndingInLoad_data();
    void operationsEndingInLoad();
    void rescheduleSendsDayTimeAndEstimate();
    void collapsedGroupsAreStoredOnEveryToggle();
    void requestsReportTheirOutcome_data();
    void requestsReportTheirOutcome();

private:
    void serveLists(const QByteArray &todos, const QByteArray &categories = kCategories,
        const QByteArray &invitations = kInvitations);
    QList<QByteArray> paths() const;

    std::unique_ptr<RecordingServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<MemorySecureStore> m_secureStore;
    std::unique_ptr<MemorySharedStore> m_sharedStore;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<TodoProvider> m_provider;
    RecordingListener m_listener;
};

void TestTodoProvider::init()
{
    m_server = std::make_unique<RecordingServer>();
    m_network = std::make_unique<QNetworkAccessManager>();
    m_secureStore = std::make_unique<MemorySecureStore>();
    m_sharedStore = std::make_unique<MemorySharedStore>();
    m_settings = std::make_unique<SettingsService>(m_sharedStore.get());
    m_api = std::make_unique<ApiClient>(m_network.get(), m_secureStore.get(), m_server->base());
    m_api->setTransferTimeout(5000);
    m_provider = std::make_unique<TodoProvider>(m_api.get(), m_settings.get());
    // The listener is a member that outlives each test's provider, so its record is cleared and it
    // is registered again with every new provider.
    m_listener.published.clear();
    m_provider->addTaskListListener(&m_listener);
}

void TestTodoProvider::cleanup()
{
    // The provider goes first, before the ApiClient and SettingsService it was given.
    m_provider.reset();
    m_api.reset();
    m_settings.reset();
    m_sharedStore.reset();
    m_secureStore.reset();
    m_network.reset();
    m_server.reset();
}

// Registers one answer for each of the three list paths a load asks for; later calls add after
// earlier ones.
void TestTodoProvider::serveLists(const QByteArray &todos, const QByteArray &categories, const QByteArray &invitations)
{
    m_server->on("GET", "/api/todos/", Response(200, todos));
    m_server->on("GET", "/api/categories/", Response(200, categories));
    m_server->on("GET", "/api/invitations/", Response(200, invitations));
}

// Returns each request as "METHOD path", query included, for direct comparison.
QList<QByteArray> TestTodoProvider::paths() const
{
    QList<QByteArray> sent;
    for (const RecordingServer::Request &request : m_server->requests())
        sent.append(request.method + ' ' + request.path.toUtf8());
    return sent;
}

void TestTodoProvider::filters_data()
{
    QTest::addColumn<TodoFilter::Value>("filter");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<qint64>>("shown");

    // 30 March 2025 is the day the clocks go forward in Berlin: a 23-hour day.
    const QDate day(2025, 3, 30);
    const QDateTime firstMoment(day, QTime(0, 0));
    const QDateTime lastMoment(day, QTime(23, 59, 59, 999));
    // Task 2 is due that day, and the overdue task 1 is not shown. The 23-hour day must still
    // reach 23:59:59.999.
    QTest::newRow("today, first moment") << TodoFilter::Today << firstMoment << QList<qint64> { 2 };
    QTest::newRow("today, last moment") << TodoFilter::Today << lastMoment << QList<qint64> { 2 };
    // One millisecond later is 31 March, so the task due tomorrow is the one shown.
    QTest::newRow("today, a day later") << TodoFilter::Today << lastMoment.addMSecs(1) << QList<qint64> { 4 };
    QTest::newRow("all") << TodoFilter::All << firstMoment << QList<qint64> { 1, 2, 3, 4, 5, 6 };
    // Active keeps the tasks not completed whatever their date, and Completed keeps the rest.
    QTest::newRow("active") << TodoFilter::Active << firstMoment << QList<qint64> { 1, 2, 4, 5 };
    QTest::newRow("completed") << TodoFilter::Completed << firstMoment << QList<qint64> { 3, 6 };
}

void TestTodoProvider::filters()
{
    QFETCH(TodoFilter::Value, filter);
    QFETCH(QDateTime, now);
    QFETCH(QList<qint64>, shown);
    const QList<Todo> todos = readList<Todo>(listJson({
        todoJson(1, "Overdue", false, "2025-03-29"),
        todoJson(2, "Due today", false, "2025-03-30"),
        todoJson(3, "Done today", true, "2025-03-30"),
        todoJson(4, "Tomorrow", false, "2025-03-31"),
        todoJson(5, "Undated"),
        todoJson(6, "Undated done", true),
    }));
    QCOMPARE(idsOf(TodoFilter::apply(filter, todos, now)), shown);
}

void TestTodoProvider::modelFollowsListById_data()
{
    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<QList<QByteArray>>("after");
    QTest::addColumn<QList<int>>("signalCounts"); // inserted, removed, moved, changed

    // Builds tasks titled "Task n" with no date, so only the ids and the one rename differ.
    const auto plain = [](std::initializer_list<qint64> ids) {
        QList<QByteArray> items;
        for (const qint64 id : ids)
            items.append(todoJson(id, QStringLiteral("Task %1").arg(id)));
        return items;
    };
    QList<QByteArray> renamed = plain({ 1, 2, 3 });
    renamed[1] = todoJson(2, "Renamed");

    QTest::newRow("equal") << plain({ 1, 2, 3 }) << plain({ 1, 2, 3 }) << QList<int> { 0, 0, 0, 0 };
    QTest::newRow("changed in place") << plain({ 1, 2, 3 }) << renamed << QList<int> { 0, 0, 0, 1 };
    // Removing 2 is one signal. 0 and 4 are not next to each other, so inserting them takes two.
    QTest::newRow("inserted and removed") << plain({ 1, 2, 3 }) << plain({ 0, 1, 3, 4 }) << QList<int> { 2, 1, 0, 0 };
    // Moving 4 to the front is a single move, not a remove plus an insert.
    QTest::newRow("moved to the front") << plain({ 1, 2, 3, 4 }) << plain({ 4, 1, 2, 3 }) << QList<int> { 0, 0, 1, 0 };
    // Reversing five rows takes four moves.
    QTest::newRow("reversed") << plain({ 1, 2, 3, 4, 5 }) << plain({ 5, 4, 3, 2, 1 }) << QList<int> { 0, 0, 4, 0 };
    // Counts are signals, not rows: the three rows go in one removal and arrive in one insertion.
    QTest::newRow("emptied") << plain({ 1, 2, 3 }) << plain({}) << QList<int> { 0, 1, 0, 0 };
    QTest::newRow("filled") << plain({}) << plain({ 1, 2, 3 }) << QList<int> { 1, 0, 0, 0 };
    // Repeated ids are still matched up, giving one move.
    QTest::newRow("repeated id") << plain({ 1, 2, 1 }) << plain({ 1, 1, 2 }) << QList<int> { 0, 0, 1, 0 };
    // Ids 2 and 1 swap places and task 2 is renamed, giving one move and one change.
    QTest::newRow("moved and renamed") << plain({ 2, 1, 3 }) << renamed << QList<int> { 0, 0, 1, 1 };
}

void TestTodoProvider::modelFollowsListById()
{
    QFETCH(QList<QByteArray>, before);
    QFETCH(QList<QByteArray>, after);
    QFETCH(QList<int>, signalCounts);

    TodoListModel model;
    // The tester fails the test whenever a signal disagrees with the model's state.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(readList<Todo>(listJson(before)));
    // The spies attach after the first setItems, so only the switch to the after list is counted.
    ModelSignals spies(&model);
    const QList<Todo> expected = readList<Todo>(listJson(after));
    model.setItems(expected);

    QCOMPARE(model.items(), expected);
    QCOMPARE(model.rowCount(), expected.size());
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.data(model.index(row), TodoRoles::TitleRole).toString(), expected.at(row).title());
    const QList<int> counts { int(spies.inserted.count()), int(spies.removed.count()), int(spies.moved.count()),
        int(spies.changed.count()) };
    QCOMPARE(counts, signalCounts);
    // A change must be reported row by row, never as a reset or a layout change.
    QCOMPARE(spies.reset.count() + spies.layout.count(), 0);
}

void TestTodoProvider::loadFillsListsCountsAndFilters()
{
    // Using today's date keeps the Today filter meaningful whatever day the test runs.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    serveLists(listJson({ todoJson(1, "Open"), todoJson(2, "Done", true), todoJson(3, "Due today", false, today) }));
    QSignalSpy loading(m_provider.get(), &TodoProvider::loadingChanged);

    awaitTask(m_provider->load());

    QCOMPARE(idsOf(m_provider->todos()), (QList<qint64> { 1, 2, 3 }));
    QCOMPARE(m_provider->categories().size(), 2);
    QCOMPARE(m_provider->invitations().size(), 1);
    QCOMPARE(m_provider->openCount(), 2);
    QCOMPARE(m_provider->doneCount(), 1);
    QVERIFY(!m_provider->loading());
    // loadingChanged fires twice: on at the start and off at the end.
    QCOMPARE(loading.count(), 2);
    QVERIFY(!m_provider->error());
    QCOMPARE(m_listener.published, (QList<QList<qint64>> { { 1, 2, 3 } }));
    QList<QByteArray> sent = paths();
    // Sorted because the three GETs may reach the server in any order.
    std::sort(sent.begin(), sent.end());
    QCOMPARE(sent, (QList<QByteArray> { "GET /api/categories/", "GET /api/invitations/", "GET /api/todos/" }));

    KeyedListModel *visible = m_provider->visibleTodoModel();
    QCOMPARE(visible->rowCount(), 3);
    // Under the default filter the model shows tasks in the order the server sent them.
    QCOMPARE(visible->data(visible->index(2), TodoRoles::TitleRole).toString(), QStringLiteral("Due today"));
    m_provider->setFilter(TodoFilter::Today);
    QCOMPARE(idsOf(m_provider->visibleTodos()), QList<qint64> { 3 });
    m_provider->setFilter(TodoFilter::Completed);
    QCOMPARE(idsOf(m_provider->visibleTodos()), QList<qint64> { 2 });
    // The counts cover every loaded task, whatever the filter.
    QCOMPARE(m_provider->openCount() + m_provider->doneCount(), 3);
}

void TestTodoProvider::unchangedVersionsAreNotReadAgain()
{
    const auto tagged = [](const QByteArray &body, const QByteArray &tag) {
        return Response(200, body, "application/json", { { "ETag", tag } });
    };
    // Each list answers with a tag the first time and with 304 after that. The invitations carry
    // no tag and are read in full each time.
    m_server->on("GET", "/api/todos/", tagged(listJson({ todoJson(1, "Open") }), "\"t1\""));
    m_server->on("GET", "/api/todos/", Response(304, {}, {}));
    m_server->on("GET", "/api/categories/", tagged("[]", "\"c1\""));
    m_server->on("GET", "/api/categories/", Response(304, {}, {}));
    m_server->on("GET", "/api/invitations/", Response(200, "[]"));
    m_server->on("GET", "/api/todos/?category=3", Response(200, listJson({ todoJson(2, "In the group") })));
    awaitTask(m_provider->load());
    QCOMPARE(m_provider->todos().size(), 1);
    m_listener.published.clear();

    // Both versions named; both unchanged: nothing redrawn, nothing handed on.
    QSignalSpy todos(m_provider.get(), &TodoProvider::todosChanged);
    m_server->clearRequests();
    awaitTask(m_provider->load());
    // The second load sends back the tags it stored; requests 0 and 1 are tasks then groups.
    QCOMPARE(m_server->requests()[0].headers.value("if-none-match"), "\"t1\"");
    QCOMPARE(m_server->requests()[1].headers.value("if-none-match"), "\"c1\"");
    QCOMPARE(todos.size(), 0);
    QVERIFY(m_listener.published.isEmpty());
    QCOMPARE(m_provider->todos().size(), 1);

    // Another group's list is read whole; so is every list after the session ends.
    m_server->clearRequests();
    awaitTask(m_provider->setCategoryFilter(3));
    // The stored tag belongs to the unfiltered list, so the category-3 read sends none.
    QVERIFY(!m_server->requests()[0].headers.contains("if-none-match"));
    QCOMPARE(m_provider->todos().first().id(), 2);
    // forgetLoaded drops the stored tags along with the lists.
    m_provider->forgetLoaded();
    m_server->clearRequests();
    awaitTask(m_provider->load());
    for (const RecordingServer::Request &request : m_server->requests())
        QVERIFY(!request.headers.contains("if-none-match"));
}

void TestTodoProvider::pollWithUnchangedListEmitsNothing()
{
    serveLists(listJson({ todoJson(1, "Open"), todoJson(2, "Done", true) }));
    // Only dates go into the query; the times in from and to do not appear.
    m_server->on("GET", "/api/calendar-events/?from=2025-03-03&to=2025-03-09",
        Response(200,
            R"({"events":[{"id":1,"summary":"Stand-up","starts_at":"2025-03-03T09:00:00","ends_at":"2025-03-03T09:15:00"}]})"));
    const QDateTime from(QDate(2025, 3, 3), QTime(8, 0));
    const QDateTime to(QDate(2025, 3, 9), QTime(8, 0));
    m_server->on(
        "GET", "/api/todos/?category=7", Response(200, listJson({ todoJson(1, "Open"), todoJson(2, "Done", true) })));
    // Group and filter are set before the first round, so the repeat round runs along the same
    // filtered path.
    awaitTask(m_provider->setCategoryFilter(7));
    QVERIFY(m_provider->activeCategory());
    m_provider->setFilter(TodoFilter::Active);
    awaitTask(m_provider->load());
    awaitTask(m_provider->loadEvents(from, to));

    // The spies go on only now, so only the repeat round is measured.
    std::vector<std::unique_ptr<ModelSignals>> models;
    for (KeyedListModel *model : { m_provider->visibleTodoModel(), m_provider->categoryModel(),
             m_provider->invitationModel(), m_provider->eventModel() })
        models.push_back(std::make_unique<ModelSignals>(model));
    QSignalSpy todos(m_provider.get(), &TodoProvider::todosChanged);
    QSignalSpy counts(m_provider.get(), &TodoProvider::countsChanged);
    QSignalSpy active(m_provider.get(), &TodoProvider::activeCategoryChanged);

    awaitTask(m_provider->load());
    awaitTask(m_provider->loadEvents(from, to));

    for (const auto &model : models)
        QCOMPARE(model->total(), 0);
    QCOMPARE(todos.count() + counts.count() + active.count(), 0);
    QCOMPARE(m_provider->events().size(), 1);
    // A successful load hands the list on even when it did not change.
    QCOMPARE(m_listener.published.size(), 3);
}

void TestTodoProvider::categoryFilterReloadsAndNamesActiveCategory()
{
    serveLists(listJson({ todoJson(1, "Anywhere"), todoJson(2, "At work") }));
    m_server->on("GET", "/api/todos/?category=7", Response(200, listJson({ todoJson(2, "At work") })));
    QSignalSpy active(m_provider.get(), &TodoProvider::activeCategoryChanged);

    // Choosing a group reloads with its query and names it from the loaded categories;
    // activeCategoryChanged fires once.
    awaitTask(m_provider->setCategoryFilter(7));
    QCOMPARE(m_provider->categoryFilter(), std::optional<qint64>(7));
    QCOMPARE(m_provider->activeCategory()->name(), QStringLiteral("Work"));
    QCOMPARE(idsOf(m_provider->todos()), QList<qint64> { 2 });
    QVERIFY(paths().contains("GET /api/todos/?category=7"));
    QCOMPARE(active.count(), 1);

    // A group that is not loaded is chosen but not active.
    m_server->on("GET", "/api/todos/?category=99", Response(200, "[]"));
    // 99 is not among the loaded categories, so activeCategory is empty even though the filter
    // holds 99.
    awaitTask(m_provider->setCategoryFilter(99));
    QVERIFY(!m_provider->activeCategory());

    m_server->clearRequests();
    // nullopt clears the filter and asks for the unfiltered path again.
    awaitTask(m_provider->setCategoryFilter(std::nullopt));
    QVERIFY(!m_provider->activeCategory());
    QVERIFY(paths().contains("GET /api/todos/"));
    QCOMPARE(idsOf(m_provider->todos()), (QList<qint64> { 1, 2 }));
}

void TestTodoProvider::failedLoadKeepsLists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Response>("answer");
    QTest::addColumn<QString>("message");

    // A refusal's detail text becomes the error message.
    QTest::newRow("tasks refused") << "/api/todos/" << Response(500, R"({"detail":"Server trouble."})")
                                   << "Server trouble.";
    QTest::newRow("groups refused") << "/api/categories/" << Response(503, R"({"detail":"Down for a bit."})")
                                    << "Down for a bit.";
    // A text id or a non-JSON body cannot be read, and reports the same message as an unreachable
    // server.
    QTest::newRow("an id sent as text") << "/api/todos/" << Response(200, R"([{"id":"12","title":"Bad"}])")
                                        << kUnreachable;
    QTest::newRow("not JSON") << "/api/categories/" << Response(200, "<html>", "text/html") << kUnreachable;
}

void TestTodoProvider::failedLoadKeepsLists()
{
    QFETCH(QString, path);
    QFETCH(Response, answer);
    QFETCH(QString, message);
    serveLists(listJson({ todoJson(1, "Kept"), todoJson(2, "Also kept") }));
    awaitTask(m_provider->load());

    // The failing answer is queued first, so this load gets it.
    m_server->clearRoutes();
    m_server->on("GET", path, answer);
    // These answers differ from the first load's, so any partial update would show.
    serveLists(listJson({ todoJson(3, "Never shown") }), "[]", "[]");
    ModelSignals visible(m_provider->visibleTodoModel());
    awaitTask(m_provider->load());

    // One failing list keeps all three lists as they were, sends no row signals and hands nothing
    // on.
    QCOMPARE(m_provider->error(), std::optional<QString>(message));
    QVERIFY(!m_provider->loading());
    QCOMPARE(idsOf(m_provider->todos()), (QList<qint64> { 1, 2 }));
    QCOMPARE(m_provider->categories().size(), 2);
    QCOMPARE(m_provider->invitations().size(), 1);
    QCOMPARE(visible.total(), 0);
    QCOMPARE(m_listener.published.size(), 1);

    // The next load's start clears the message.
    m_server->clearRoutes();
    serveLists(listJson({ todoJson(1, "Kept") }));
    awaitTask(m_provider->load());
    QVERIFY(!m_provider->error());
}

void TestTodoProvider::invitationsFailureDoesNotFailLoad()
{
    serveLists(listJson({ todoJson(1, "First") }));
    awaitTask(m_provider->load());
    QCOMPARE(m_provider->invitations().size(), 1);

    m_server->clearRoutes();
    m_server->on("GET", "/api/invitations/", Response(500, R"({"detail":"No."})"));
    serveLists(listJson({ todoJson(1, "First"), todoJson(2, "Second") }));
    awaitTask(m_provider->load());

    // A failed invitations read does not fail the load: no error is set, the new tasks are kept
    // and handed on, and the invitations are emptied.
    QVERIFY(!m_provider->error());
    QCOMPARE(idsOf(m_provider->todos()), (QList<qint64> { 1, 2 }));
    QVERIFY(m_provider->invitations().isEmpty());
    QCOMPARE(m_listener.published.size(), 2);
}

void TestTodoProvider::overlappingLoadsLastToFinishDecides()
{
    QSignalSpy received(m_server.get(), &RecordingServer::requestReceived);
    const auto awaitRequests = [&](qsizetype count) { return awaitRequestCount(*m_server, received, count); };
    // hold() keeps every answer back until released, so both loads are in flight at once.
    m_server->hold();
    serveLists(listJson({ todoJson(1, "From the first load") }));
    QCoro::Task<> first = m_provider->load();
    // Each load sends three requests.
    QVERIFY(awaitRequests(3));
    // Routes change between the loads, and each held request keeps the answer its route had when
    // it came in, as the expected ids show.
    m_server->clearRoutes();
    serveLists(listJson({ todoJson(2, "From the second load") }));
    QCoro::Task<> second = m_provider->load();
    QVERIFY(awaitRequests(6));

    // The later load finishes first; the earlier one, finishing last, decides. Loading stays
    // on while either runs.
    m_server->releaseNewest(3);
    awaitTask(std::move(second));
    QCOMPARE(idsOf(m_provider->todos()), QList<qint64> { 2 });
    QVERIFY(m_provider->loading());
    m_server->release();
    awaitTask(std::move(first));
    QCOMPARE(idsOf(m_provider->todos()), QList<qint64> { 1 });
    QVERIFY(!m_provider->loading());
}

void TestTodoProvider::olderFailureLeavesNoErrorOverNewerList()
{
    QSignalSpy received(m_server.get(), &RecordingServer::requestReceived);
    const auto awaitRequests = [&](qsizetype count) { return awaitRequestCount(*m_server, received, count); };
    m_server->hold();
    // Registered before serveLists, the 500 goes to the older load's task request and the 200 to
    // the newer one's.
    m_server->on("GET", "/api/todos/", Response(500, R"({"detail":"Busy."})"));
    serveLists(listJson({ todoJson(2, "From the newer load") }));
    QCoro::Task<> older = m_provider->load();
    QVERIFY(awaitRequests(3));
    QCoro::Task<> newer = m_provider->load();
    QVERIFY(awaitRequests(6));

    m_server->releaseNewest(3);
    awaitTask(std::move(newer));
    m_server->release();
    awaitTask(std::move(older));
    // The newer load had already set its list, and the older failure, ending later, sets no error
    // over it.
    QVERIFY(!m_provider->error());
    QVERIFY(!m_provider->loading());
    QCOMPARE(idsOf(m_provider->todos()), QList<qint64> { 2 });
}

void TestTodoProvider::forgettingDropsListsAndLateAnswers()
{
    serveLists(listJson({ todoJson(1, "Buy milk"), todoJson(2, "Pay rent", true) }));
    m_server->on("GET", "/api/todos/?category=7", Response(200, listJson({ todoJson(1, "Buy milk") })));
    awaitTask(m_provider->setCategoryFilter(7));
    QVERIFY(m_provider->activeCategory());
    QCOMPARE(m_provider->openCount(), 1);
    QSignalSpy activeChanged(m_provider.get(), &TodoProvider::activeCategoryChanged);

    // A load of the person who signs out is still on its way when they do.
    m_server->hold();
    QSignalSpy received(m_server.get(), &RecordingServer::requestReceived);
    QCoro::Task<> late = m_provider->load();
    // Waits until at least one of the load's requests has arrived before forgetting.
    QVERIFY(received.wait());
    m_provider->forgetLoaded();
    QVERIFY(m_provider->todos().isEmpty());
    QVERIFY(m_provider->categories().isEmpty());
    QVERIFY(!m_provider->activeCategory());
    // Dropping the active category signals once. Loading turns off at once even though requests
    // are still held.
    QCOMPARE(activeChanged.count(), 1);
    QCOMPARE(m_provider->openCount() + m_provider->doneCount(), 0);
    QVERIFY(!m_provider->loading());

    m_server->release();
    // The late answers land after forgetting and are dropped, so the lists stay empty.
    awaitTask(std::move(late));
    QVERIFY(m_provider->todos().isEmpty());
    QVERIFY(m_provider->invitations().isEmpty());
    QVERIFY(!m_provider->loading());
}

void TestTodoProvider::eventsFailureEmptiesEvents()
{
    const QString path = QStringLiteral("/api/calendar-events/?from=2025-03-03&to=2025-03-09");
    // The first answer carries one event and the second is a 502.
    m_server->on("GET", path,
        Response(200,
            R"({"events":[{"id":1,"summary":" ","starts_at":"2025-03-03T09:00:00","ends_at":"2025-03-03T10:00:00"}]})"));
    m_server->on("GET", path, Response(502, R"({"detail":"Feed down."})"));
    const QDateTime from(QDate(2025, 3, 3), QTime(12, 0));
    const QDateTime to(QDate(2025, 3, 9), QTime(12, 0));

    awaitTask(m_provider->loadEvents(from, to));
    QCOMPARE(m_provider->events().size(), 1);
    awaitTask(m_provider->loadEvents(from, to));
    // A failed events read empties the events and does not set the provider's error.
    QVERIFY(m_provider->events().isEmpty());
    QVERIFY(!m_provider->error());
}

void TestTodoProvider::toggleReadOnlySendsNothing()
{
    // The only task has access "read".
    serveLists(listJson({ todoJson(1, "Shared with me", false, {}, "read") }));
    awaitTask(m_provider->load());
    m_server->clearRequests();
    ModelSignals visible(m_provider->visibleTodoModel());

    awaitTask(m_provider->toggle(m_provider->todos().first()));

    // Toggling sends no request, makes no change and emits no row signal.
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(!m_provider->todos().first().completed());
    QCOMPARE(visible.total(), 0);
}

void TestTodoProvider::toggleOfflineSpringsBack()
{
    serveLists(listJson({ todoJson(1, "Water plants"), todoJson(2, "Call mum") }));
    awaitTask(m_provider->load());
    const Todo todo = m_provider->todos().at(1);
    // With the server gone, the toggle's request fails.
    m_server.reset(); // nothing listens any more

    // The change shows before the task is awaited.
    QCoro::Task<> toggling = m_provider->toggle(todo);
    // Shown ticked before the service answers.
    QVERIFY(m_provider->todos().at(1).completed());
    QVERIFY(m_provider->visibleTodoModel()
                ->data(m_provider->visibleTodoModel()->index(1), TodoRoles::CompletedRole)
                .toBool());
    awaitTask(std::move(toggling));

    // After the failure the row equals the task as loaded and no error is set. Only the first load
    // was handed on.
    QCOMPARE(m_provider->todos().at(1), todo);
    QVERIFY(!m_provider->error());
    QCOMPARE(m_listener.published.size(), 1);
}

void TestTodoProvider::toggleAnswerLandsOnListAsItStandsThen_data()
{
    QTest::addColumn<QByteArray>("reloaded");
    QTest::addColumn<QList<QByteArray>>("expected");

    const QByteArray answer = todoJson(2, "Pay rent (answer)", true);
    // The reload moves task 2 to the end, and the answer must land there.
    QTest::newRow("task moved") << listJson({ todoJson(4, "New"), todoJson(1, "Buy milk"), todoJson(2, "Pay rent") })
                                << QList<QByteArray> { todoJson(4, "New"), todoJson(1, "Buy milk"), answer };
    // The reload drops task 2, and the answer must not bring it back.
    QTest::newRow("task gone") << listJson({ todoJson(4, "New"), todoJson(1, "Buy milk") })
                               << QList<QByteArray> { todoJson(4, "New"), todoJson(1, "Buy milk") };
}

void TestTodoProvider::toggleAnswerLandsOnListAsItStandsThen()
{
    QFETCH(QByteArray, reloaded);
    QFETCH(QList<QByteArray>, expected);
    serveLists(listJson({ todoJson(1, "Buy milk"), todoJson(2, "Pay rent") }));
    m_server->on("PATCH", "/api/todos/2/", Response(200, todoJson(2, "Pay rent (answer)", true)));
    awaitTask(m_provider->load());

    m_server->hold();
    QSignalSpy received(m_server.get(), &RecordingServer::requestReceived);
    QCoro::Task<> toggling = m_provider->toggle(m_provider->todos().at(1));
    QVERIFY(received.wait());
    // Toggling an open task sends only completed true.
    QCOMPARE(m_server->requests().last().body, QByteArray(R"({"completed":true})"));
    // A reload finishes while the tick is on its way.
    m_provider->applyLoaded(readList<Todo>(reloaded), readList<Category>(kCategories), {});
    m_server->release();
    awaitTask(std::move(toggling));

    // The answer replaces the task of the same id wherever it now sits, and is dropped if that id
    // is gone.
    QCOMPARE(m_provider->todos(), readList<Todo>(listJson(expected)));
    // The default filter shows every task, so the visible and full lists match.
    QCOMPARE(m_provider->visibleTodos(), m_provider->todos());
}

void TestTodoProvider::deleteRemovesAtOnce_data()
{
    QTest::addColumn<Response>("answer");
    QTest::addColumn<bool>("refused");
    QTest::newRow("deleted") << Response(204, {}, {}) << false;
    QTest::newRow("refused") << Response(404, R"({"detail":"Not found."})") << true;
}

void TestTodoProvider::deleteRemovesAtOnce()
{
    QFETCH(Response, answer);
    QFETCH(bool, refused);
    serveLists(listJson({ todoJson(1, "Keep"), todoJson(2, "Drop"), todoJson(3, "Keep too") }));
    m_server->on("DELETE", "/api/todos/2/", answer);
    awaitTask(m_provider->load());

    // The task leaves the visible list and the open count before the answer arrives.
    QCoro::Task<> deleting = m_provider->deleteTodo(2);
    QCOMPARE(idsOf(m_provider->visibleTodos()), (QList<qint64> { 1, 3 }));
    QCOMPARE(m_provider->openCount(), 2);
    bool threw = false;
    try {
        awaitTask(std::move(deleting));
    } catch (const ApiException &error) {
        threw = true;
        QCOMPARE(error.message(), QStringLiteral("Not found."));
    }
    QCOMPARE(threw, refused);
    QVERIFY(paths().contains("DELETE /api/todos/2/"));
    // Refused or not, the task stays out of the list until the next load.
    QCOMPARE(idsOf(m_provider->todos()), (QList<qint64> { 1, 3 }));
    const QList<QList<qint64>> published
        = refused ? QList<QList<qint64>> { { 1, 2, 3 } } : QList<QList<qint64>> { { 1, 2, 3 }, { 1, 3 } };
    QCOMPARE(m_listener.published, published);
}

void TestTodoProvider::invitationAnswersRemoveCardAtOnce()
{
    const QByteArray two = R"([{"id":9,"target_name":"Garden"},{"id":10,"target_name":"Trip"}])";
    serveLists(listJson({ todoJson(1, "Mine") }), kCategories, two);
    m_server->on("POST", "/api/invitations/9/accept/", Response(200, {}, {}));
    m_server->on("POST", "/api/invitations/10/decline/", Response(500, R"({"detail":"Try later."})"));
    awaitTask(m_provider->load());
    const Invitation garden = m_provider->invitations().at(0);
    const Invitation trip = m_provider->invitations().at(1);

    // Declining fails: the card is gone all the same, and no load follows.
    m_server->clearRequests();
    // Declining removes the card at once.
    QCoro::Task<> declining = m_provider->declineInvitation(trip);
    QCOMPARE(m_provider->invitations().size(), 1);
    QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(std::move(declining)));
    // Only the decline is sent; no reload follows a failed answer.
    QCOMPARE(paths(), QList<QByteArray> { "POST /api/invitations/10/decline/" });
    QCOMPARE(m_provider->invitations().size(), 1);

    // Accepting removes the card at once and reloads, bringing in the shared group's task.
    m_server->clearRequests();
    m_server->clearRoutes();
    // The reload that follows accepting brings in task 5 from the shared group and no invitations.
    serveLists(listJson({ todoJson(1, "Mine"), todoJson(5, "In the garden", false, {}, "write") }), kCategories, "[]");
    m_server->on("POST", "/api/invitations/9/accept/", Response(200, {}, {}));
    QCoro::Task<> accepting = m_provider->acceptInvitation(garden);
    QVERIFY(m_provider->invitations().isEmpty());
    awaitTask(std::move(accepting));
    // The accept is sent first and the reload after it.
    QCOMPARE(paths().first(), QByteArray("POST /api/invitations/9/accept/"));
    QVERIFY(paths().contains("GET /api/todos/"));
    QCOMPARE(idsOf(m_provider->todos()), (QList<qint64> { 1, 5 }));
}

void TestTodoProvider::operationsEndingInLoad_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("request");

    const Todo task = readTodo(todoJson(1, "Task"));
    QTest::newRow("reschedule") << Operation([task](TodoProvider &provider) {
        return provider.reschedule(task, QDateTime(QDate(2025, 3, 4), QTime(9, 30)), 45);
    }) << QByteArray("PATCH /api/todos/1/");
    QTest::newRow("addTodo") << Operation([](TodoProvider &provider) {
        NewTodo values;
        values.title = QStringLiteral("New");
        return provider.addTodo(values);
    }) << QByteArray("POST /api/todos/");
    QTest::newRow("editTodo") << Operation([](TodoProvider &provider) {
        TodoUpdate changes;
        changes.title = QStringLiteral("Edited");
        return provider.editTodo(1, changes);
    }) << QByteArray("PATCH /api/todos/1/");
    QTest::newRow("addCategory") << Operation([](TodoProvider &provider) {
        return provider.addCategory(QStringLiteral("Clients"), QStringLiteral("#3b82f6"), 7);
    }) << QByteArray("POST /api/categories/");
    QTest::newRow("attach") << Operation([](TodoProvider &provider) {
        return provider.attach(1, QStringLiteral("notes.txt"), "hello");
    }) << QByteArray("POST /api/todos/1/attachments/");
    QTest::newRow("removeAttachment") << Operation([](TodoProvider &provider) { return provider.removeAttachment(5); })
                                      << QByteArray("DELETE /api/attachments/5/");
    QTest::newRow("acceptInvitation") << Operation([](TodoProvider &provider) {
        return provider.acceptInvitation(readList<Invitation>(kInvitations).first());
    }) << QByteArray("POST /api/invitations/9/accept/");
}

void TestTodoProvider::operationsEndingInLoad()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, request);
    // Splits the data row's "METHOD path" into its two parts.
    const QByteArray method = request.split(' ').first();
    const QString path = QString::fromUtf8(request.split(' ').last());
    serveLists(listJson({ todoJson(1, "Task") }));
    // Attaching asks the service for its file limit first; that question is not the operation.
    const auto sent = [this] {
        QList<QByteArray> requests = paths();
        requests.removeAll("GET /api/health/");
        return requests;
    };

    // Refused: the failure reaches the caller and nothing is reloaded.
    m_server->on(method, path, Response(400, R"({"detail":"Refused."})"));
    // A 400 reaches the caller as ApiException, and the only request left is the operation itself.
    QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(operation(*m_provider)));
    QCOMPARE(sent(), QList<QByteArray> { request });

    // Accepted: the operation ends when the load it starts has ended.
    m_server->clearRequests();
    m_server->clearRoutes();
    serveLists(listJson({ todoJson(1, "Task") }));
    // Each answer carries a record of the kind its path returns: an attachment, a category or a
    // task.
    const QByteArray record = path.contains("attachments") ? R"({"id":5,"name":"notes.txt"})"
        : path.contains("categories")                      ? R"({"id":11,"name":"Clients"})"
                                                           : todoJson(1, "Task");
    m_server->on(method, path, Response(200, record));
    awaitTask(operation(*m_provider));
    // The operation's request comes first, and a task reload follows before the operation returns.
    QCOMPARE(sent().first(), request);
    QVERIFY(sent().contains("GET /api/todos/"));
    QCOMPARE(idsOf(m_provider->todos()), QList<qint64> { 1 });
    QVERIFY(!m_provider->loading());
}

void TestTodoProvider::rescheduleSendsDayTimeAndEstimate()
{
    serveLists(listJson({ todoJson(1, "Task") }));
    m_server->on("PATCH", "/api/todos/1/", Response(200, todoJson(1, "Task")));
    const Todo task = readTodo(todoJson(1, "Task"));

    // 09:05 keeps its leading zero, and the estimate is sent when given.
    awaitTask(m_provider->reschedule(task, QDateTime(QDate(2025, 3, 4), QTime(9, 5)), 45));
    // nullopt sends no estimated_minutes.
    awaitTask(m_provider->reschedule(task, QDateTime(QDate(2025, 3, 5), QTime(17, 0)), std::nullopt));
    TodoUpdate changes;
    changes.completed = true;
    changes.notes = QStringLiteral("n");
    // The update sets completed and notes, yet the body below carries notes only.
    awaitTask(m_provider->editTodo(1, changes));

    QList<QByteArray> bodies;
    // Collects only PATCH bodies, because each call also starts a reload whose GETs are skipped
    // here.
    for (const RecordingServer::Request &request : m_server->requests()) {
        if (request.method == "PATCH")
            bodies.append(request.body);
    }
    QCOMPARE(bodies,
        (QList<QByteArray> { R"({"due_date":"2025-03-04","due_time":"09:05","estimated_minutes":45})",
            R"({"due_date":"2025-03-05","due_time":"17:00"})", R"({"notes":"n"})" }));

    // A task the person may only read is not moved.
    m_server->clearRequests();
    // A read-only task sends nothing.
    awaitTask(
        m_provider->reschedule(readTodo(todoJson(1, "Task", false, {}, "read")), QDateTime::currentDateTime(), 30));
    QVERIFY(m_server->requests().isEmpty());
}

void TestTodoProvider::collapsedGroupsAreStoredOnEveryToggle()
{
    // The entry that is not a number is skipped on reading.
    m_sharedStore->writeText(QStringLiteral("collapsed_groups"), QStringLiteral("3,x,7"));
    // Taken after the setup write, so only the toggles' writes are counted.
    const int writesBefore = m_sharedStore->writeCount();
    m_provider->loadCollapsedGroups();
    QCOMPARE(m_provider->collapsedGroups(), (std::set<qint64> { 3, 7 }));

    QSignalSpy changed(m_provider.get(), &TodoProvider::collapsedGroupsChanged);
    m_provider->toggleGroupExpanded(4);
    QVERIFY(m_provider->isGroupCollapsed(4));
    // The store is written on every toggle, with the ids in ascending order and comma-separated.
    QCOMPARE(m_sharedStore->readText(QStringLiteral("collapsed_groups")), std::optional<QString>("3,4,7"));
    m_provider->toggleGroupExpanded(4);
    QCOMPARE(m_provider->collapsedGroups(), (std::set<qint64> { 3, 7 }));
    QCOMPARE(m_sharedStore->readText(QStringLiteral("collapsed_groups")), std::optional<QString>("3,7"));
    QCOMPARE(m_sharedStore->writeCount() - writesBefore, 2);
    QCOMPARE(changed.count(), 2);
}


void TestTodoProvider::requestsReportTheirOutcome_data()
{
    using Request = std::function<void(TodoProvider &)>;
    QTest::addColumn<Request>("request");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Response>("answer");
    QTest::addColumn<QString>("notice");

    const Invitation garden = readList<Invitation>(kInvitations).first();
    const Response refused(500, R"({"detail":"Try later."})");
    // A plain detail is appended after the action's prefix.
    QTest::newRow("delete refused") << Request([](TodoProvider &p) { p.requestDelete(1); }) << QByteArray("DELETE")
                                    << "/api/todos/1/" << Response(403, R"({"detail":"Not yours."})")
                                    << "Could not delete the task: Not yours.";
    // For a field error, the text is taken from the list under name.
    QTest::newRow("new group refused")
        << Request([](TodoProvider &p) { p.requestAddCategory("Trip", "#14b8a6", QVariant()); }) << QByteArray("POST")
        << "/api/categories/" << Response(400, R"({"name":["A group of that name exists."]})")
        << "Could not add the group: A group of that name exists.";
    QTest::newRow("accept refused") << Request([garden](TodoProvider &p) { p.requestAcceptInvitation(garden); })
                                    << QByteArray("POST") << "/api/invitations/9/accept/" << refused
                                    << "Could not answer the invite: Try later.";
    QTest::newRow("decline refused") << Request([garden](TodoProvider &p) { p.requestDeclineInvitation(garden); })
                                     << QByteArray("POST") << "/api/invitations/9/decline/" << refused
                                     << "Could not answer the invite: Try later.";
    // Success names the group from the invitation's target_name.
    QTest::newRow("accepted") << Request([garden](TodoProvider &p) { p.requestAcceptInvitation(garden); })
                              << QByteArray("POST") << "/api/invitations/9/accept/" << Response(200, {}, {})
                              << "Garden is now in your groups.";
}

void TestTodoProvider::requestsReportTheirOutcome()
{
    using Request = std::function<void(TodoProvider &)>;
    QFETCH(Request, request);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(Response, answer);
    QFETCH(QString, notice);

    serveLists(listJson({ todoJson(1, "Mine") }));
    m_server->on(method, path, answer);
    // Loads first so the invitation is in the list before it is answered.
    awaitTask(m_provider->load());
    QSignalSpy notices(m_provider.get(), &TodoProvider::notice);

    request(*m_provider);
    QVERIFY(notices.wait());
    QCOMPARE(notices.takeFirst().at(0).toString(), notice);
    // A failed answer is reported after the reload that brought the invitation back.
    if (notice.startsWith("Could not answer"))
        QCOMPARE(m_provider->invitations().size(), 1);
    // Gives a second notice time to arrive; none may come.
    QTest::qWait(50);
    QVERIFY(notices.isEmpty());
}

QTEST_GUILESS_MAIN(TestTodoProvider)
#include "test_todo_provider.moc"
