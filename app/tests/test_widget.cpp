/*
 * Tests how open tasks are published to a widget through an in-memory shared store: the grouped
 * pages WidgetService writes, the due-date subtitles, the tray menu built from the published
 * pages, tap addresses that tick a task off through the service, and the background run with and
 * without a stored token. A Rig bundles the store, settings, tray bridge and widget service, and
 * each test makes its own. Tests backed by a server list the requests a RecordingServer recorded
 * to tell which taps and runs reached the service.
 */
#include "await_task.h"
#include "planning_fixture.h"
#include "platform/memory_notification_poster.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "platform/notification_scheduler.h"
#include "platform/tray_widget_bridge.h"
#include "recording_server.h"
#include "services/background_refresh.h"
#include "services/notification_service.h"
#include "services/settings_service.h"
#include "services/widget_interaction.h"
#include "services/widget_pages.h"
#include "services/widget_service.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// An open task of the person's own; `extra` adds fields (group, due date, access, priority).
Todo task(qint64 id, const QString &extra = {})
{
    // Owner access is added unless `extra` sets an access field itself, so a row can ask for read
    // or write access without a duplicate key in the JSON.
    const QString access = extra.contains(u"\"access\"") ? QString() : QStringLiteral(R"(,"access":"owner")");
    // Titles follow the id ("Task 7" for id 7), which the expectations below rely on.
    return fixture::task(QString(R"({"id":%1,"title":"Task %1","completed":false%2%3})").arg(id).arg(access, extra).toUtf8());
}

QString group(qint64 id)
{
    return QString(R"(,"category":%1,"category_name":"Group %1")").arg(id);
}

QString dueOn(int daysFromToday, const QString &time = {})
{
    // Due dates count from the real current date, so ordering rows keep their relations whatever
    // day the test runs.
    QString text = QString(R"(,"due_date":"%1")").arg(QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate));
    if (!time.isEmpty())
        text += QString(R"(,"due_time":"%1")").arg(time);
    return text;
}

QList<Todo> numbered(int from, int count, const QString &extra = {})
{
    QList<Todo> todos;
    // Ids run from `from` to `from + count - 1`, all sharing the same extra fields.
    for (int id = from; id < from + count; ++id)
        todos << task(id, extra);
    return todos;
}

// The widget publisher over in-memory stores, with the tray as its widget.
struct Rig
{
    // Members are initialised in declaration order, so the store exists before the settings, tray
    // and widget that are handed its address.
    MemorySharedStore store;
    SettingsService settings{&store};
    TrayWidgetBridge tray{&store};
    WidgetService widget{&store, &settings, &tray};

    // Keys ending in _name, _title or _sub are read as text and all others as integers; a missing
    // key comes back as "<absent>" or -999, so an expectation can tell an unwritten key from an
    // empty or zero one.
    QVariant entry(const QString &key)
    {
        if (key.endsWith(u"_name") || key.endsWith(u"_title") || key.endsWith(u"_sub"))
            return store.readText(key).value_or(QStringLiteral("<absent>"));
        return store.readInt(key).value_or(-999);
    }
};

} // namespace

class TestWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publication_data();
    void publication();
    void subtitles_data();
    void subtitles();
    void trayMenuShowsThePublishedPages();
    void taps_data();
    void taps();
    void backgroundRunSignedOut();
};

void TestWidget::publication_data()
{
    QTest::addColumn<QList<Todo>>("todos");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QVariantMap>("expected");

    // An empty list still publishes the "All" page with zero counts and writes blanks over unused
    // slots: empty names and titles, id -1 and priority 0 as far as page 7, item 3.
    QTest::newRow("empty list") << QList<Todo>{} << "urgency"
                                << QVariantMap{{"open_count", 0}, {"group_count", 1}, {"group_0_name", "All"},
                                               {"group_0_count", 0}, {"group_1_name", ""}, {"group_7_count", 0},
                                               {"group_0_item_0_title", ""}, {"group_7_item_3_id", -1},
                                               {"group_7_item_3_priority", 0}};
    // Ten tasks in group 5 plus two ungrouped make three pages; open_count holds all 12, while
    // each page's count stays at 4.
    QTest::newRow("one group and two ungrouped")
        << numbered(1, 10, group(5)) + numbered(20, 2) << "none"
        << QVariantMap{{"open_count", 12}, {"group_count", 3}, {"group_0_name", "All"}, {"group_0_count", 4},
                       {"group_1_name", "Group 5"}, {"group_1_count", 4}, {"group_2_name", "Ungrouped"},
                       {"group_2_count", 2}, {"group_2_item_1_title", "Task 21"}, {"group_3_name", ""}};
    QList<Todo> nineGroups;
    for (int g = 1; g <= 9; ++g)
        nineGroups << task(g, group(g));
    // Nine groups plus one ungrouped task would need eleven pages, but only 8 are published: "All"
    // and groups 1 to 7, with no "Ungrouped" page.
    QTest::newRow("nine groups leave no room for ungrouped")
        << nineGroups + numbered(50, 1) << "none"
        << QVariantMap{{"group_count", 8}, {"group_7_name", "Group 7"}, {"group_1_name", "Group 1"}};
    // A read-only task is published with id -1 so it cannot be ticked off; write access keeps its
    // real id.
    QTest::newRow("read-only task cannot be ticked off")
        << QList<Todo>{task(3, R"(,"access":"read")"), task(4, R"(,"access":"write")")} << "none"
        << QVariantMap{{"group_0_item_0_id", -1}, {"group_0_item_1_id", 4}};
    // The completed task is left out of both open_count and the items.
    QTest::newRow("completed tasks are left out")
        << QList<Todo>{fixture::task(R"({"id":1,"title":"Done","completed":true})"), task(2)} << "none"
        << QVariantMap{{"open_count", 1}, {"group_0_item_0_id", 2}};
    // Deadline order: due tomorrow at 10:00 first, then due in a week, then the undated tasks with
    // priority 3 before priority 1.
    QTest::newRow("deadline order")
        << QList<Todo>{task(1, R"(,"priority":1)"), task(2, dueOn(7)), task(3, R"(,"priority":3)"), task(4, dueOn(1, "10:00"))}
        << "deadline"
        << QVariantMap{{"group_0_item_0_id", 4}, {"group_0_item_1_id", 2}, {"group_0_item_2_id", 3}, {"group_0_item_3_id", 1}};
    // Urgency order: priority 3 with a date, then priority 3 without, then 2, and last the
    // priority-1 task due today, so here priority outweighs a near date.
    QTest::newRow("urgency order")
        << QList<Todo>{task(1, R"(,"priority":1)" + dueOn(0)), task(2, R"(,"priority":3)"), task(3, R"(,"priority":3)" + dueOn(2)),
                       task(4, R"(,"priority":2)")}
        << "urgency"
        << QVariantMap{{"group_0_item_0_id", 3}, {"group_0_item_1_id", 2}, {"group_0_item_2_id", 4}, {"group_0_item_3_id", 1},
                       {"group_0_item_0_priority", 3}};
}

void TestWidget::publication()
{
    QFETCH(QList<Todo>, todos);
    QFETCH(QString, sort);
    QFETCH(QVariantMap, expected);
    Rig rig;
    // The sort is written to the store before either update, so both see it.
    rig.store.writeText("widget_sort", sort);
    // A longer list first, so the test also sees stale entries overwritten.
    rig.widget.update(numbered(100, 40, group(9)) + numbered(200, 40, group(8)));
    const int writesBefore = rig.store.writeCount();
    rig.widget.update(todos);
    // The second update, whatever its number of keys, counts as a single write to the store.
    QCOMPARE(rig.store.writeCount() - writesBefore, 1);
    // Only the listed keys are checked; other published entries are left unchecked.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(rig.entry(it.key()), it.value());
}

void TestWidget::subtitles_data()
{
    QTest::addColumn<Todo>("todo");
    QTest::addColumn<QString>("subtitle");
    const QDate today(2026, 3, 2);
    // The unused date names the reference day that subtitles() passes to subtitleOf.
    Q_UNUSED(today)
    QTest::newRow("today with time") << task(1, R"(,"due_date":"2026-03-02","due_time":"09:30")") << "Today · 09:30";
    QTest::newRow("overdue") << task(1, R"(,"due_date":"2026-03-01")") << "Overdue";
    QTest::newRow("tomorrow") << task(1, R"(,"due_date":"2026-03-03")") << "Tomorrow";
    QTest::newRow("later, with its date") << task(1, R"(,"due_date":"2026-03-04","due_time":"14:00")") << "Mar 4 · 14:00";
    // Without a date the group name fills the subtitle; with neither, it says "No due date".
    QTest::newRow("undated in a group") << task(1, group(3)) << "Group 3";
    QTest::newRow("nothing to say") << task(1) << "No due date";
}

void TestWidget::subtitles()
{
    QFETCH(Todo, todo);
    QFETCH(QString, subtitle);
    QCOMPARE(widget::subtitleOf(todo, QDate(2026, 3, 2)), subtitle);
}

void TestWidget::trayMenuShowsThePublishedPages()
{
    Rig rig;
    QUrl tapped;
    // The handler records the address a menu action asks for instead of opening it.
    rig.tray.setTapHandler([&tapped](const QUrl &address) { tapped = address; });
    // The update is expected to log that no system tray exists, and the menu it builds is still
    // checked below.
    QTest::ignoreMessage(QtDebugMsg, "Widget update skipped: no system tray on this desktop");
    rig.widget.update({task(7, group(2)), task(8, R"(,"access":"read")")});
    QStringList texts;
    QAction *tickable = nullptr;
    for (QAction *action : rig.tray.menu()->actions()) {
        texts << action->text();
        if (action->text().startsWith(u"Task 7"))
            tickable = action;
    }
    // The menu lists a count line, one entry per open task with its subtitle after a tab, one per
    // page with its count, an empty-text separator, then the open and quit actions.
    QCOMPARE(texts, (QStringList{"2 open tasks", "Task 7\tGroup 2", "Task 8\tNo due date", "Group 2 (1)", "Ungrouped (1)", "",
                                 "Open Kelvory", "Quit"}));
    QVERIFY(tickable);
    // The third action belongs to the read-only task and is disabled.
    QVERIFY(!rig.tray.menu()->actions().at(2)->isEnabled());
    tickable->trigger();
    // Triggering the tickable task's entry hands the tap handler a toggle address carrying its id,
    // 7.
    QCOMPARE(tapped, QUrl("kelvory://toggle?id=7"));
}

void TestWidget::taps_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("requests");
    // Malformed or foreign addresses make no request: an id that is not a number or is negative,
    // another host, or no id at all.
    QTest::newRow("id not a number") << "kelvory://toggle?id=abc" << QStringList{};
    QTest::newRow("negative id") << "kelvory://toggle?id=-3" << QStringList{};
    QTest::newRow("other host") << "kelvory://open?id=7" << QStringList{};
    QTest::newRow("no id") << "kelvory://toggle" << QStringList{};
    // A valid toggle marks task 7 completed and then reloads the list, in that order.
    QTest::newRow("task 7") << "kelvory://toggle?id=7" << QStringList{"PATCH /api/todos/7/ {\"completed\":true}", "GET /api/todos/ "};
}

void TestWidget::taps()
{
    QFETCH(QString, address);
    QFETCH(QStringList, requests);
    RecordingServer server;
    server.on("PATCH", "/api/todos/7/", {200, R"({"id":7,"title":"Seven","completed":true,"access":"owner"})"});
    server.on("GET", "/api/todos/", {200, R"([{"id":8,"title":"Eight","completed":false,"access":"owner"}])"});
    MemorySecureStore secrets;
    // A stored access token lets the callback make signed-in requests.
    secrets.set("kelvory_access", "token-of-the-test");
    Rig rig;
    // The last context field is null, so this path runs without the notification service.
    awaitTask(widgetInteractionCallback(QUrl(address), DeviceContext{&secrets, &rig.store, server.base(), &rig.widget, nullptr}));
    QStringList seen;
    for (const auto &request : server.requests())
        seen << request.method + u' ' + request.path + u' ' + QString::fromUtf8(request.body);
    QCOMPARE(seen, requests);
    // After a toggle the reloaded list is published: its only open task fills the first slot of
    // the first page.
    if (!requests.isEmpty())
        QCOMPARE(rig.store.readText("group_0_item_0_title"), "Eight");
}

void TestWidget::backgroundRunSignedOut()
{
    RecordingServer server;
    MemorySecureStore secrets;
    Rig rig;
    MemoryNotificationPoster poster;
    NotificationScheduler scheduler(&poster);
    NotificationService notifications(&scheduler, &rig.settings);
    // With no token stored, the run still reports success but asks the service nothing.
    QVERIFY(awaitTask(callbackDispatcher(DeviceContext{&secrets, &rig.store, server.base(), &rig.widget, &notifications})));
    QCOMPARE(server.requests().size(), 0);

    // Signed in, the run publishes every task and schedules their reminders.
    secrets.set("kelvory_access", "token-of-the-test");
    // A reminder an hour ahead stays in the future, so the scheduler keeps it pending.
    const QString soon = QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODate);
    server.on("GET", "/api/todos/",
              {200, QString(R"([{"id":8,"title":"Eight","completed":false,"reminders":[{"id":2,"remind_at":"%1"}]}])").arg(soon).toUtf8()});
    QVERIFY(awaitTask(callbackDispatcher(DeviceContext{&secrets, &rig.store, server.base(), &rig.widget, &notifications})));
    QCOMPARE(rig.store.readInt("open_count"), 1);
    // One reminder ends up pending with the scheduler after the run.
    QCOMPARE(scheduler.pendingIds(), (QList<qint64>{5}));
}

// QTEST_MAIN creates a full application object, as the tray menu is made of QMenu and QAction.
QTEST_MAIN(TestWidget)
#include "test_widget.moc"
