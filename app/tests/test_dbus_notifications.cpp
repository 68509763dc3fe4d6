/*
 * Exercises the desktop notification path end to end: the only input is sync() of task lists, and
 * a logging mock server records what reaches the session bus. The fixture chains a bus poster, a
 * scheduler that uses it, settings over an in-memory store, and the notification service. Each
 * test reads back the mock's log and keeps only the Notify lines that carry its own mark. The
 * tests share one fixture and one log, so each uses a distinct title ("plants 71", "plan 72") to
 * keep its calls apart. When the poster cannot open or there is no log, initTestCase skips every
 * test.
 */
#include "planning_fixture.h"
#include "platform/dbus_notification_poster.h"
#include "platform/memory_shared_store.h"
#include "platform/notification_scheduler.h"
#include "services/notification_service.h"
#include "services/settings_service.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The real desktop path: notices go over the session bus to the notification service that the
// test runner starts (a mock that logs each call to $HOME/notify-calls.log).
namespace {

QString logPath()
{
    // The same path serves the skip check in initTestCase and every read in notifyCalls, so both
    // look at the file the mock appends to.
    return QDir::home().filePath(QStringLiteral("notify-calls.log"));
}

// The Notify calls of the log whose heading or text holds `mark`: the replaced id, heading, text.
QStringList notifyCalls(const QString &mark)
{
    QFile file(logPath());
    // A missing or unreadable log gives an empty list rather than an error, so a QTRY comparison
    // keeps polling until the file appears.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Group 1 is the id the call asks to replace and groups 2 and 3 are the heading and text. A
    // heading or text that holds a double quote never matches. The expression is static, so it is
    // built once and reused by every poll.
    static const QRegularExpression call(QStringLiteral(R"re(Notify "Kelvory" (\d+) "kelvory" "([^"]*)" "([^"]*)")re"));
    QStringList calls;
    // Each call rereads the whole file, so repeated polls from QTRY see calls the mock has
    // appended since the last read.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = call.match(line);
        // The mark is tested against the whole log line, not only the captures. A match is packed
        // as "id|heading|text", for example "0|Final reminder|Water the plants 71".
        if (match.hasMatch() && line.contains(mark))
            calls << match.captured(1) + u'|' + match.captured(2) + u'|' + match.captured(3);
    }
    return calls;
}

Todo task(const QString &json)
{
    return fixture::task(json.toUtf8());
}

} // namespace

class TestDBusNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void reminderIsPostedOnceAtItsMoment();
    void testNoticeIsPostedAtOnce();
    void nowNoticeIsReplacedNotStacked();

private:
    // These members are built in declaration order and each later one takes a pointer to an
    // earlier one, so reordering them would hand out pointers to objects not yet constructed.
    DBusNotificationPoster m_poster;
    NotificationScheduler m_scheduler{&m_poster};
    MemorySharedStore m_store;
    SettingsService m_settings{&m_store};
    NotificationService m_service{&m_scheduler, &m_settings};
};

void TestDBusNotifications::initTestCase()
{
    try {
        // open() reports a missing notification service by throwing NotificationError. QSKIP
        // inside initTestCase skips the whole run rather than failing it.
        m_poster.open();
    } catch (const NotificationError &error) {
        QSKIP(qPrintable(QStringLiteral("no notification service: ") + QString::fromUtf8(error.what())));
    }
    if (!QFile::exists(logPath()))
        QSKIP("the notification service keeps no call log here");
}

void TestDBusNotifications::reminderIsPostedOnceAtItsMoment()
{
    // The reminder time is set two seconds ahead in UTC ISO form, which is short enough to wait
    // for and long enough to check that nothing is posted early.
    const QString soon = QDateTime::currentDateTimeUtc().addSecs(2).toString(Qt::ISODate);
    m_service.sync({task(QString(R"({"id":71,"title":"Water the plants 71","completed":false,
                                     "reminders":[{"id":5,"remind_at":"%1"}]})").arg(soon))});
    // Right after sync() the log must hold no call for this task: the reminder is only scheduled,
    // not posted.
    QCOMPARE(notifyCalls("plants 71").size(), 0);
    // Polls for up to five seconds, which covers the two-second delay plus the bus round trip to
    // the mock.
    QTRY_COMPARE_WITH_TIMEOUT(notifyCalls("plants 71").size(), 1, 5000);
    // A replaced id of 0 means a fresh notice, not an update of an earlier one.
    QCOMPARE(notifyCalls("plants 71").first(), "0|Final reminder|Water the plants 71");
    // A list reload after the moment does not post it again.
    m_service.sync({task(QString(R"({"id":71,"title":"Water the plants 71","completed":false,
                                     "reminders":[{"id":5,"remind_at":"%1"}]})").arg(soon))});
    // Gives a wrongly scheduled second post time to reach the log before the count is checked.
    QTest::qWait(300);
    QCOMPARE(notifyCalls("plants 71").size(), 1);
}

void TestDBusNotifications::testNoticeIsPostedAtOnce()
{
    QVERIFY(m_service.showTest());
    QTRY_COMPARE(notifyCalls("Test reminder").size(), 1);
}

void TestDBusNotifications::nowNoticeIsReplacedNotStacked()
{
    // Turns the "now" notice on through the store that m_settings reads.
    m_store.writeBool("now_notification", true);
    // The deadline is 20 minutes away and the estimate below is 60 minutes, so the task is due
    // sooner than its own estimate.
    const QDateTime deadline = QDateTime::currentDateTime().addSecs(20 * 60);
    const QString fields = QString(R"("completed":false,"due_date":"%1","due_time":"%2","estimated_minutes":60)")
                               .arg(deadline.date().toString(Qt::ISODate), deadline.time().toString("HH:mm"));
    m_service.sync({task(R"({"id":72,"title":"Draft the plan 72",)" + fields + u'}')});
    m_service.sync({task(R"({"id":72,"title":"Draft the plan 72 again",)" + fields + u'}')});
    // The mark "Draft the plan 72" is also part of the renamed title, so both calls are counted.
    QTRY_COMPARE(notifyCalls("Draft the plan 72").size(), 2);
    const QStringList calls = notifyCalls("Draft the plan 72");
    // The first notice is new (id 0), its heading starts with "Now: " and its text starts with
    // "Due ".
    QVERIFY(calls[0].startsWith(u"0|Now: Draft the plan 72|Due "));
    // The second names the first's id: the desktop shows one notice, renamed.
    QVERIFY2(!calls[1].startsWith(u"0|"), qPrintable(calls[1]));
    QVERIFY(calls[1].contains(u"|Now: Draft the plan 72 again|"));
}

// Runs without a GUI application object, so the test needs no display, only the session bus.
QTEST_GUILESS_MAIN(TestDBusNotifications)
#include "test_dbus_notifications.moc"
