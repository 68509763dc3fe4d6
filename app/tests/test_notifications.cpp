/*
 * Tests the notification stack end to end over an in-memory poster and store, with a clock the
 * test sets by hand. Each test builds a fresh Rig, syncs a task list built from JSON fragments
 * into NotificationService, then moves the clock so the scheduler posts what is due and the poster
 * records it. The checks cover pending identifiers, headings and texts, the rolling "Now" notice
 * and its replacement and closing, daylight-saving changes, late wake-ups, reloads at a due
 * moment, sign-out, startup failure and clicks.
 */
#include "planning_fixture.h"
#include "platform/memory_notification_poster.h"
#include "platform/memory_shared_store.h"
#include "platform/notification_scheduler.h"
#include "services/notification_service.h"
#include "services/settings_service.h"

#include <QTest>

using fixture::at;

namespace {

// A task as the service sends it; `extra` adds fields such as the due date or reminders.
Todo task(qint64 id, const QString &title, const QString &extra = {})
{
    // The extra text is spliced in right after "completed":false, so every fragment it receives
    // must start with a comma.
    return fixture::task(QString(R"({"id":%1,"title":"%2","completed":false%3})").arg(id).arg(title, extra).toUtf8());
}

// Builds the reminders array in the order given, with each moment written in UTC ISO form, so the
// service sees the same order as the list.
QString reminders(const QList<QPair<qint64, QDateTime>> &list)
{
    QStringList items;
    for (const auto &[id, moment] : list)
        items << QString(R"({"id":%1,"remind_at":"%2"})").arg(id).arg(moment.toUTC().toString(Qt::ISODate));
    return QStringLiteral(R"(,"reminders":[)") + items.join(u',') + u']';
}

// A zero estimate leaves estimated_minutes out entirely rather than sending 0.
QString due(const QString &date, const QString &time = {}, int estimate = 0)
{
    QString text = QStringLiteral(R"(,"due_date":"%1")").arg(date);
    if (!time.isEmpty())
        text += QStringLiteral(R"(,"due_time":"%1")").arg(time);
    if (estimate > 0)
        text += QStringLiteral(R"(,"estimated_minutes":%1)").arg(estimate);
    return text;
}

// The notification stack over an in-memory desktop and a clock the test moves.
struct Rig
{
    // The clock starts at the given instant, and only moveTo or a direct write to nowMs changes
    // it.
    explicit Rig(const QDateTime &start) : nowMs(start.toMSecsSinceEpoch()) { }

    qint64 nowMs;
    MemoryNotificationPoster poster;
    MemorySharedStore store;
    SettingsService settings{&store};
    // The scheduler reads time only through this lambda, so tests control "now" entirely through
    // nowMs.
    NotificationScheduler scheduler{&poster, [this] { return nowMs; }};
    NotificationService service{&scheduler, &settings};

    void moveTo(const QDateTime &moment)
    {
        nowMs = moment.toMSecsSinceEpoch();
        // checkClock lets the scheduler post whatever fell due between the previous time and the
        // new one.
        scheduler.checkClock();
    }
    // Each posted notice of one channel as "heading|text", in posting order, so tests compare a
    // whole history in one step.
    QStringList postedHeadings(NoticeChannel channel = NoticeChannel::Reminders) const
    {
        QStringList headings;
        for (const auto &posted : poster.posted()) {
            if (posted.notice.channel == channel)
                headings << posted.notice.heading + u'|' + posted.notice.text;
        }
        return headings;
    }
    QStringList nowNotices() const { return postedHeadings(NoticeChannel::NowNotice); }
};

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schedulesFromTheList_data();
    void schedulesFromTheList();
    void logsTheCount();
    void nowNotice();
    void cancelPassKeepsTheNowSlices();
    void firesOnceAcrossClockChanges_data();
    void firesOnceAcrossClockChanges();
    void wakeShowsRecentAndDropsOld();
    void passDuringADueMomentNeitherLosesNorDoubles();
    void signOutClearsEverything();
    void failedInitTurnsEverythingOff();
    void clickOpensTheTask();
};

void TestNotifications::schedulesFromTheList_data()
{
    QTest::addColumn<QList<Todo>>("todos");
    // Pending identifiers with their local moment and heading, in identifier order.
    QTest::addColumn<QStringList>("expected");

    // The only future reminder in these rows is at 18:00, six hours after the 12:00 start.
    const QDateTime future = at("2026-06-10 18:00");
    QTest::newRow("completed task schedules nothing")
        << QList<Todo>{fixture::task(R"({"id":4,"title":"Done","completed":true,"due_date":"2026-06-11","due_time":"10:00",
                                          "reminders":[{"id":9,"remind_at":"2026-06-10T16:00:00Z"}]})")}
        << QStringList{};
    // Reminder 7 at 09:00 is already past, so only reminder 8 stays; it is last in the task's
    // list, which makes it the "Final reminder". The due notice is left out because the task has
    // reminders.
    QTest::newRow("past reminder dropped, future one labelled by position, no due notice")
        << QList<Todo>{task(5, "Report", due("2026-06-11", "10:00") + reminders({{7, at("2026-06-10 09:00")}, {8, future}}))}
        << QStringList{"17 2026-06-10 18:00 Final reminder|Report"};
    QTest::newRow("due moment without reminders gives the due notice")
        << QList<Todo>{task(6, "Call", due("2026-06-11", "10:00"))} << QStringList{"12 2026-06-11 10:00 Task due|Call"};
    // With a date but no time there is no due moment, so nothing is scheduled.
    QTest::newRow("due date without time gives nothing") << QList<Todo>{task(6, "Call", due("2026-06-11"))} << QStringList{};
    QTest::newRow("reminders all past still give no due notice")
        << QList<Todo>{task(3, "Old", due("2026-06-11", "10:00") + reminders({{1, at("2026-06-10 08:00")}}))}
        << QStringList{};
    // Labels follow the task's own order, not time order: reminder 30 (12 June) is "1st" and 20
    // (18:00 today) is "Final". In these rows a reminder's expected identifier is its id times two
    // plus one, and a due notice's is the task id times two.
    QTest::newRow("three reminders in the task's order")
        << QList<Todo>{task(2, "Trip", reminders({{30, at("2026-06-12 08:00")}, {10, at("2026-06-11 08:00")}, {20, future}}))}
        << QStringList{"21 2026-06-11 08:00 2nd reminder|Trip", "41 2026-06-10 18:00 Final reminder|Trip",
                       "61 2026-06-12 08:00 1st reminder|Trip"};
}

void TestNotifications::schedulesFromTheList()
{
    QFETCH(QList<Todo>, todos);
    QFETCH(QStringList, expected);
    // Every row starts at noon, so anything before 12:00 counts as past.
    Rig rig(at("2026-06-10 12:00"));
    rig.service.sync(todos);
    QStringList ids;
    for (const qint64 id : rig.scheduler.pendingIds())
        ids << QString::number(id);
    QStringList expectedIds;
    for (const QString &line : expected)
        expectedIds << line.section(u' ', 0, 0);
    QCOMPARE(ids, expectedIds);
    // Walk the clock through the moments: each notice shows at its own, with its texts.
    QStringList byTime = expected;
    // Each line's remainder begins with "yyyy-MM-dd HH:mm", so comparing it as a string sorts the
    // lines by time.
    std::sort(byTime.begin(), byTime.end(), [](const QString &a, const QString &b) { return a.section(u' ', 1) < b.section(u' ', 1); });
    for (const QString &line : byTime) {
        // section(1, 2) takes the date and time words, for example "2026-06-11 08:00".
        rig.moveTo(at(line.section(u' ', 1, 2)));
        const auto &posted = rig.poster.posted();
        QVERIFY2(!posted.isEmpty(), qPrintable(line));
        QCOMPARE(posted.last().notice.heading + u'|' + posted.last().notice.text, line.section(u' ', 3));
        // Each row holds a single task, so every notice must point back to it.
        QCOMPARE(posted.last().notice.taskId, todos.first().id());
    }
    // No notice is posted twice, and dropped past reminders are never posted.
    QCOMPARE(rig.poster.posted().size(), expected.size());
}

void TestNotifications::logsTheCount()
{
    Rig rig(at("2026-06-10 12:00"));
    // The three are two due notices plus one reminder; the message must match this exact text.
    QTest::ignoreMessage(QtDebugMsg, "Reminders scheduled: 3 (exact alarms: true)");
    rig.service.sync({task(1, "A", due("2026-06-11", "10:00")), task(2, "B", due("2026-06-12", "10:00")),
                      task(3, "C", reminders({{4, at("2026-06-10 13:00")}}))});
}

void TestNotifications::nowNotice()
{
    Rig rig(at("2026-06-10 12:00"));
    rig.store.writeBool("now_notification", true);
    // Two windows: A 12:00–13:00, then B 13:00–14:00 while C runs 13:00–15:00 beside it.
    const QList<Todo> todos{task(1, "A", due("2026-06-10", "13:00", 60)), task(2, "B", due("2026-06-10", "14:00", 60)),
                            task(3, "C", due("2026-06-10", "15:00", 120))};
    rig.service.sync(todos);
    // At 12:00 only A's window (12:00–13:00) is open, so one "Now" notice is posted.
    QCOMPARE(rig.nowNotices(), (QStringList{"Now: A|Due 13:00"}));
    // The notice expires when A's window ends: 13:00 minus 12:00 is 60 minutes in milliseconds.
    QCOMPARE(rig.poster.posted().first().notice.expireMs, 60 * 60 * 1000);

    // A reload of the unchanged list posts nothing.
    rig.poster.clear();
    rig.service.sync(todos);
    QCOMPARE(rig.nowNotices().size(), 0);

    rig.moveTo(at("2026-06-10 13:00"));
    // At 13:00 B's window and C's 13:00–15:00 window overlap. B has the earlier deadline, so it is
    // the headline and C is counted as "+1 more".
    QCOMPARE(rig.nowNotices().last(), "Now: B|Due 14:00  ·  +1 more");

    QList<Todo> renamed = todos;
    renamed[1] = task(2, "B renamed", due("2026-06-10", "14:00", 60));
    rig.poster.clear();
    // A changed title counts as a change, so the notice is posted again.
    rig.service.sync(renamed);
    QCOMPARE(rig.nowNotices(), (QStringList{"Now: B renamed|Due 14:00  ·  +1 more"}));
    // Posted in place of the notice it follows, not beside it.
    QVERIFY(rig.poster.posted().last().replaces != 0);

    QCoreApplication::processEvents();
    rig.store.writeBool("now_notification", false);
    rig.poster.clear();
    rig.service.sync(renamed);
    // Turning the setting off closes the shown notice; QTRY waits because the close may be queued.
    QTRY_COMPARE(rig.poster.closed().size(), 1);
    rig.service.sync(renamed);
    QCoreApplication::processEvents();
    // A second sync with the setting still off must not close anything again.
    QCOMPARE(rig.poster.closed().size(), 1);
    QCOMPARE(rig.nowNotices().size(), 0);
}

void TestNotifications::cancelPassKeepsTheNowSlices()
{
    Rig rig(at("2026-06-10 12:00"));
    rig.store.writeBool("now_notification", true);
    const QList<Todo> todos{task(1, "A", due("2026-06-10", "13:00", 60)), task(2, "B", due("2026-06-10", "14:00", 60))};
    rig.service.sync(todos);
    // A second sync of the same list must keep the later "Now" slice scheduled instead of
    // cancelling it.
    rig.service.sync(todos);
    QVERIFY(rig.scheduler.pendingIds().contains(NotificationService::nowNoticeId(1)));
    rig.moveTo(at("2026-06-10 13:00"));
    // After A's window ends only B is open, so there is no "+1 more".
    QCOMPARE(rig.nowNotices().last(), "Now: B|Due 14:00");
}

void TestNotifications::firesOnceAcrossClockChanges_data()
{
    QTest::addColumn<QList<QDateTime>>("moments");
    // Berlin: the clock jumps from 02:00 to 03:00 on 29 March, and goes back from 03:00 to 02:00
    // on 25 October, so 02:30 happens twice that night.
    const QDateTime firstHalfPast = QDateTime::fromString("2026-10-25T00:30:00Z", Qt::ISODate);
    QTest::newRow("spring") << QList<QDateTime>{at("2026-03-29 01:59"), at("2026-03-29 03:00")};
    // The two half-past moments are one hour apart in UTC but show the same Berlin wall time,
    // 02:30.
    QTest::newRow("autumn") << QList<QDateTime>{at("2026-10-25 01:59"), firstHalfPast, firstHalfPast.addSecs(3600),
                                                 at("2026-10-25 03:00")};
}

void TestNotifications::firesOnceAcrossClockChanges()
{
    QFETCH(QList<QDateTime>, moments);
    // Starting an hour before the first moment puts every tick on a whole minute, so each moment
    // is hit exactly.
    Rig rig(moments.first().addSecs(-3600));
    QList<QPair<qint64, QDateTime>> list;
    for (qsizetype i = 0; i < moments.size(); ++i)
        list.append({i + 1, moments[i]});
    rig.service.sync({task(1, "Night", reminders(list))});
    // Tick every minute through the night; each reminder shows once, at its instant.
    QList<qint64> shownAt;
    // The loop goes on for an hour past the last moment, so a notice posted twice or late would
    // still be caught.
    for (qint64 t = rig.nowMs; t <= moments.last().toMSecsSinceEpoch() + 3600 * 1000; t += 60 * 1000) {
        const qsizetype before = rig.poster.posted().size();
        rig.moveTo(QDateTime::fromMSecsSinceEpoch(t));
        if (rig.poster.posted().size() > before)
            shownAt.append(t);
        // A tick posts at most one notice, because the moments are at least a minute apart.
        QVERIFY(rig.poster.posted().size() <= before + 1);
    }
    QList<qint64> expected;
    for (const QDateTime &moment : moments)
        expected << moment.toMSecsSinceEpoch();
    QCOMPARE(shownAt, expected);
    for (const auto &posted : rig.poster.posted())
        QCOMPARE(posted.notice.text, "Night");
}

void TestNotifications::wakeShowsRecentAndDropsOld()
{
    Rig rig(at("2026-06-10 12:00"));
    rig.service.sync({task(1, "Recent", reminders({{1, at("2026-06-10 13:30")}})),
                      task(2, "Old", reminders({{2, at("2026-06-10 12:30")}}))});
    // The machine sleeps from 12:00 to 14:00: the 13:30 reminder is 30 minutes late, the 12:30
    // one 90 minutes.
    rig.moveTo(at("2026-06-10 14:00"));
    // The 30-minute-late reminder is shown with its original time added; the 90-minute-late one is
    // dropped.
    QCOMPARE(rig.postedHeadings(), (QStringList{"Final reminder|Recent (at 13:30)"}));
    rig.moveTo(at("2026-06-10 14:05"));
    QCOMPARE(rig.poster.posted().size(), 1);
    // The dropped reminder is not kept as pending either.
    QCOMPARE(rig.scheduler.pendingCount(), 0);
}

void TestNotifications::passDuringADueMomentNeitherLosesNorDoubles()
{
    Rig rig(at("2026-06-10 12:00"));
    const QList<Todo> todos{task(1, "Due now", reminders({{1, at("2026-06-10 12:30")}}))};
    rig.service.sync(todos);
    // The timer has not run yet when the list reloads, half a second after the moment.
    rig.nowMs = at("2026-06-10 12:30").toMSecsSinceEpoch() + 500;
    rig.service.sync(todos);
    // Exactly one post: the reload neither loses the moment it is passing through nor adds a
    // second copy.
    QCOMPARE(rig.poster.posted().size(), 1);
    rig.moveTo(at("2026-06-10 12:31"));
    rig.service.sync(todos);
    QCOMPARE(rig.poster.posted().size(), 1);
    // Set back, the clock meets the same moment again: it is not shown twice.
    rig.nowMs = at("2026-06-10 12:00").toMSecsSinceEpoch();
    rig.service.sync(todos);
    rig.moveTo(at("2026-06-10 12:31"));
    QCOMPARE(rig.poster.posted().size(), 1);
}

void TestNotifications::signOutClearsEverything()
{
    Rig rig(at("2026-06-10 12:00"));
    rig.store.writeBool("now_notification", true);
    rig.service.sync({task(1, "A", due("2026-06-10", "13:00", 60) + reminders({{1, at("2026-06-10 12:50")}})),
                      task(2, "B", due("2026-06-10", "14:00", 60))});
    QVERIFY(rig.scheduler.pendingCount() > 0);
    // The now notice posted at sync is the only thing shown, so one close is expected and nothing
    // is posted later.
    rig.service.clearAll();
    QCOMPARE(rig.scheduler.pendingCount(), 0);
    QTRY_COMPARE(rig.poster.closed().size(), 1);
    rig.moveTo(at("2026-06-10 15:00"));
    QCOMPARE(rig.poster.posted().size(), 1);
}

void TestNotifications::failedInitTurnsEverythingOff()
{
    Rig rig(at("2026-06-10 12:00"));
    // The open failure makes the service treat notifications as unavailable and log the reason.
    rig.poster.setOpenFailure("no notification service on the session bus");
    QTest::ignoreMessage(QtDebugMsg, "Notifications unavailable: no notification service on the session bus");
    QVERIFY(!rig.service.showTest());
    // Clearing the failure afterwards does not bring this service back: sync schedules nothing and
    // showTest stays false.
    rig.poster.setOpenFailure({});
    rig.service.sync({task(1, "A", due("2026-06-11", "10:00"))});
    QVERIFY(!rig.service.showTest());
    QCOMPARE(rig.scheduler.pendingCount(), 0);

    // A second Rig without an open failure shows that a post failure fails only the test notice
    // and is logged.
    Rig posting(at("2026-06-10 12:00"));
    QVERIFY(posting.service.showTest());
    posting.poster.setPostFailure("refused");
    QTest::ignoreMessage(QtDebugMsg, "Test notification failed: refused");
    QVERIFY(!posting.service.showTest());
}

void TestNotifications::clickOpensTheTask()
{
    Rig rig(at("2026-06-10 12:00"));
    rig.service.sync({task(42, "Open me", reminders({{1, at("2026-06-10 12:10")}}))});
    rig.moveTo(at("2026-06-10 12:10"));
    qint64 opened = 0;
    QObject::connect(&rig.service, &NotificationService::taskActivated, [&opened](qint64 id) { opened = id; });
    // Activating the posted notice by its number must emit taskActivated with the task's id, 42
    // here.
    Q_EMIT rig.poster.activated(rig.poster.posted().first().number);
    QCOMPARE(opened, 42);
}

QTEST_GUILESS_MAIN(TestNotifications)
#include "test_notifications.moc"
