#include "models/task_window.h"
#include "planning_fixture.h"

#include <QTest>

using fixture::at;
using fixture::task;
using fixture::wall;

class TestTaskWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window_data();
    void window();
    void noWindowWithoutDueDate();
    void lateAfter_data();
    void lateAfter();
    void isLate_data();
    void isLate();
    void containsAndMinutesLeft_data();
    void containsAndMinutesLeft();
    void countDeadlines_data();
    void countDeadlines();
    void weekStart_data();
    void weekStart();
};

void TestTaskWindow::window_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<bool>("timeAssumed");
    QTest::addColumn<bool>("lengthAssumed");

    // With no due time the window is expected to end at 17:00 local time, and with no estimate to
    // last 30 minutes, so it starts at 16:30 and both assumed flags are true.
    QTest::newRow("no time, no estimate")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-03-14"})") << "2025-03-14 16:30 CET"
        << "2025-03-14 17:00 CET" << qint64(30) << true << true;
    // The start is the deadline minus the estimate: 09:15 less 90 minutes is 07:45.
    QTest::newRow("time and estimate") << QByteArray(
        R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"09:15","estimated_minutes":90})")
                                       << "2025-01-06 07:45 CET"
                                       << "2025-01-06 09:15 CET" << qint64(90) << false << false;
    // Seconds in due_time are dropped, so 09:15:59 reads as 09:15, and a completed task still gets
    // a window.
    QTest::newRow("seconds ignored, completed still has a window")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"09:15:59","completed":true})")
        << "2025-01-06 08:45 CET"
        << "2025-01-06 09:15 CET" << qint64(30) << false << true;
    QTest::newRow("estimate of zero is an empty window")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"09:15","estimated_minutes":0})")
        << "2025-01-06 09:15 CET"
        << "2025-01-06 09:15 CET" << qint64(0) << false << false;
    // 25:00 on January 31 is expected to become 01:00 on February 1, so the 30-minute default
    // window starts at 00:30.
    QTest::newRow("hour 25 carries into the next day")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-31","due_time":"25:00"})") << "2025-02-01 00:30 CET"
        << "2025-02-01 01:00 CET" << qint64(30) << false << true;
    // A due_time that does not parse falls back to the untimed 17:00 end, so timeAssumed is true
    // even though a time was given.
    QTest::newRow("unreadable hour counts as no time")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"x:15"})") << "2025-01-06 16:30 CET"
        << "2025-01-06 17:00 CET" << qint64(30) << true << true;
    QTest::newRow("a week long") << QByteArray(
        R"({"id":1,"title":"t","due_date":"2025-01-13","due_time":"10:00","estimated_minutes":10080})")
                                 << "2025-01-06 10:00 CET"
                                 << "2025-01-13 10:00 CET" << qint64(10080) << false << false;
    // Clocks go forward at 02:00 on 2025-03-30: 90 elapsed minutes before 03:30 are 01:00.
    QTest::newRow("across the spring change")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-03-30","due_time":"03:30","estimated_minutes":90})")
        << "2025-03-30 01:00 CET"
        << "2025-03-30 03:30 CEST" << qint64(90) << false << false;
    // 02:30 does not exist on that day, so the deadline is expected at 03:30 CEST, and 30 elapsed
    // minutes earlier is 03:00 CEST.
    QTest::newRow("due in the skipped hour moves forward")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-03-30","due_time":"02:30"})") << "2025-03-30 03:00 CEST"
        << "2025-03-30 03:30 CEST" << qint64(30) << false << true;
    // Clocks go back at 03:00 on 2025-10-26: 120 elapsed minutes before 03:00 are 02:00 summer time.
    QTest::newRow("across the autumn change")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-10-26","due_time":"03:00","estimated_minutes":120})")
        << "2025-10-26 02:00 CEST"
        << "2025-10-26 03:00 CET" << qint64(120) << false << false;
    QTest::newRow("on the autumn change day, no time")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-10-26"})") << "2025-10-26 16:30 CET"
        << "2025-10-26 17:00 CET" << qint64(30) << true << true;
}

void TestTaskWindow::window()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(qint64, minutes);
    QFETCH(bool, timeAssumed);
    QFETCH(bool, lengthAssumed);

    const std::optional<TaskWindow> window = windowFor(task(json));
    QVERIFY(window);
    QCOMPARE(wall(window->start()), start);
    QCOMPARE(wall(window->end()), end);
    QCOMPARE(window->minutes(), minutes);
    // Elapsed milliseconds must equal minutes times 60 000, so the clock-change rows prove the
    // window is measured in real time. For example, 01:00 CET to 03:30 CEST is 90 minutes,
    // although the clocks read 150 apart.
    QCOMPARE(window->end().toMSecsSinceEpoch() - window->start().toMSecsSinceEpoch(), minutes * 60'000);
    QCOMPARE(window->timeAssumed(), timeAssumed);
    QCOMPARE(window->lengthAssumed(), lengthAssumed);
}

void TestTaskWindow::noWindowWithoutDueDate()
{
    // The task has a time and an estimate but no due_date, and all three functions must treat it
    // as having no deadline, even against a far-future moment.
    const Todo undated = task(R"({"id":1,"title":"t","due_time":"09:00","estimated_minutes":30})");
    QVERIFY(!windowFor(undated));
    QVERIFY(!::lateAfter(undated));
    QVERIFY(!::isLate(undated, at("2100-01-01 00:00")));
}

void TestTaskWindow::lateAfter_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("lateAfter");

    // Without a due time, lateness begins at the midnight after the due date, not at the 17:00
    // window end.
    QTest::newRow("no time: the midnight after")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-03-14"})") << "2025-03-15 00:00 CET";
    QTest::newRow("month end rolls over")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-31"})") << "2025-02-01 00:00 CET";
    QTest::newRow("with a time: the deadline")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"09:15","estimated_minutes":90})")
        << "2025-01-06 09:15 CET";
    // The midnight after 03-29 falls before the 02:00 change and is still CET, while the next
    // row's midnight after 03-30 is already CEST.
    QTest::newRow("day step onto the spring change")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-03-29"})") << "2025-03-30 00:00 CET";
    QTest::newRow("day step over the spring change")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-03-30"})") << "2025-03-31 00:00 CEST";
    QTest::newRow("day step over the autumn change")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-10-26"})") << "2025-10-27 00:00 CET";
    // When lateAfter returns nothing, the test compares an empty string.
    QTest::newRow("completed is never late")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"09:15","completed":true})") << "";
}

void TestTaskWindow::lateAfter()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, lateAfter);
    const std::optional<QDateTime> moment = ::lateAfter(task(json));
    QCOMPARE(moment ? wall(*moment) : QString(), lateAfter);
}

void TestTaskWindow::isLate_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("late");

    const QByteArray noTime = R"({"id":1,"title":"t","due_date":"2025-03-14"})";
    const QByteArray timed
        = R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"09:15","estimated_minutes":90})";
    QTest::newRow("no time, last minute of the day") << noTime << at("2025-03-14 23:59") << false;
    // 17:30 is past the untimed window's 17:00 end, yet it is not late, because lateness waits for
    // midnight.
    QTest::newRow("no time, after the window") << noTime << at("2025-03-14 17:30") << false;
    QTest::newRow("no time, the midnight after") << noTime << at("2025-03-15 00:00") << true;
    QTest::newRow("timed, a minute before") << timed << at("2025-01-06 09:14") << false;
    // The deadline itself already counts as late.
    QTest::newRow("timed, at the deadline") << timed << at("2025-01-06 09:15") << true;
    QTest::newRow("completed, long after")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-01-06","completed":true})") << at("2030-01-01 00:00")
        << false;
}

void TestTaskWindow::isLate()
{
    QFETCH(QByteArray, json);
    QFETCH(QDateTime, now);
    QFETCH(bool, late);
    QCOMPARE(::isLate(task(json), now), late);
    // The same instant given in UTC must give the same answer, so lateness depends on the instant,
    // not on its time zone.
    QCOMPARE(::isLate(task(json), now.toUTC()), late);
}

void TestTaskWindow::containsAndMinutesLeft_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("contains");
    QTest::addColumn<qint64>("minutesLeft");

    const QByteArray timed
        = R"({"id":1,"title":"t","due_date":"2025-01-06","due_time":"09:15","estimated_minutes":90})";
    // Before the window opens, minutesLeft reports the full 90 minutes, not the time until the
    // deadline.
    QTest::newRow("before the start") << timed << at("2025-01-06 07:44:59") << false << qint64(90);
    // The window is half-open: its start is inside and its end is outside.
    QTest::newRow("at the start") << timed << at("2025-01-06 07:45") << true << qint64(90);
    // Remaining time rounds down to whole minutes: 59 seconds gives 0 and 61 seconds gives 1.
    QTest::newRow("59 seconds to go") << timed << at("2025-01-06 09:14:01") << true << qint64(0);
    QTest::newRow("61 seconds to go") << timed << at("2025-01-06 09:13:59") << true << qint64(1);
    QTest::newRow("at the end") << timed << at("2025-01-06 09:15") << false << qint64(0);
    QTest::newRow("long after") << timed << at("2025-01-07 09:15") << false << qint64(0);
    // From 01:30 CET to 03:30 CEST is 60 elapsed minutes, though the clocks read two hours apart.
    QTest::newRow("elapsed minutes across the spring change")
        << QByteArray(R"({"id":1,"title":"t","due_date":"2025-03-30","due_time":"03:30","estimated_minutes":90})")
        << at("2025-03-30 01:30") << true << qint64(60);
}

void TestTaskWindow::containsAndMinutesLeft()
{
    QFETCH(QByteArray, json);
    QFETCH(QDateTime, now);
    QFETCH(bool, contains);
    QFETCH(qint64, minutesLeft);
    const TaskWindow window = *windowFor(task(json));
    QCOMPARE(window.contains(now), contains);
    QCOMPARE(window.minutesLeft(now), minutesLeft);
}

void TestTaskWindow::countDeadlines_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("count");

    // From 03-24 for 7 days only ids 2 and 3 count: id 1 is before the start, id 4 sits exactly on
    // the end, id 5 is completed and id 6 is undated. A span of 168 elapsed hours would end at
    // 01:00 CEST on 03-31 and take in id 4, giving 3, so the expected 2 shows the span ends at
    // local midnight.
    QTest::newRow("a week") << at("2025-03-24 00:00") << 7 << 2;
    // A single day from 03-24 covers only id 2 at 23:30.
    QTest::newRow("one day") << at("2025-03-24 00:00") << 1 << 1;
    // From 10-20, id 7 on the change day counts, while id 8 the day after does not.
    QTest::newRow("week across the autumn change") << at("2025-10-20 00:00") << 7 << 1;
}

void TestTaskWindow::countDeadlines()
{
    QFETCH(QDateTime, from);
    QFETCH(int, span);
    QFETCH(int, count);
    const QList<Todo> todos {
        task(R"({"id":1,"title":"before","due_date":"2025-03-23","due_time":"23:59"})"),
        task(R"({"id":2,"title":"first day","due_date":"2025-03-24","due_time":"23:30"})"),
        task(R"({"id":3,"title":"last day, on the change","due_date":"2025-03-30"})"),
        task(R"({"id":4,"title":"a week later","due_date":"2025-03-31","due_time":"00:00"})"),
        task(R"({"id":5,"title":"done","due_date":"2025-03-25","completed":true})"),
        task(R"({"id":6,"title":"undated"})"),
        task(R"({"id":7,"title":"last day of October's week","due_date":"2025-10-26"})"),
        task(R"({"id":8,"title":"after October's week","due_date":"2025-10-27"})"),
    };
    QCOMPARE(::countDeadlines(todos, from, span), count);
}

void TestTaskWindow::weekStart_data()
{
    QTest::addColumn<QDateTime>("day");
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<QString>("start");

    // Day numbers run from 1 for Monday to 7 for Sunday, so Sunday 03-16 belongs to the week that
    // began on Monday 03-10.
    QTest::newRow("Sunday, weeks from Monday") << at("2025-03-16 12:00") << 1 << "2025-03-10 00:00 CET";
    QTest::newRow("Sunday, weeks from Sunday") << at("2025-03-16 12:00") << 7 << "2025-03-16 00:00 CET";
    QTest::newRow("Wednesday afternoon, weeks from Wednesday") << at("2025-03-12 15:00") << 3 << "2025-03-12 00:00 CET";
    // Saturday steps back six days to the previous Sunday, 03-09.
    QTest::newRow("Saturday, weeks from Sunday") << at("2025-03-15 09:00") << 7 << "2025-03-09 00:00 CET";
    // A moment already at midnight on the start day returns itself, not the week before.
    QTest::newRow("Monday midnight is its own start") << at("2025-03-10 00:00") << 1 << "2025-03-10 00:00 CET";
    QTest::newRow("after the spring change") << at("2025-03-30 23:00") << 1 << "2025-03-24 00:00 CET";
    // Wednesday 04-02 goes back to Sunday 03-30, whose midnight comes before the 02:00 change and
    // is still CET.
    QTest::newRow("week that begins in summer time") << at("2025-04-02 08:00") << 7 << "2025-03-30 00:00 CET";
    QTest::newRow("after the autumn change") << at("2025-10-26 12:00") << 1 << "2025-10-20 00:00 CEST";
    // Monday 10-27, with weeks starting on Saturday (6), goes back to 10-25, which is still in
    // summer time.
    QTest::newRow("week that ends in winter time") << at("2025-10-27 08:00") << 6 << "2025-10-25 00:00 CEST";
}

void TestTaskWindow::weekStart()
{
    QFETCH(QDateTime, day);
    QFETCH(int, weekStartsOn);
    QFETCH(QString, start);
    QCOMPARE(wall(weekStartFor(day, weekStartsOn)), start);
}

// QTEST_GUILESS_MAIN creates only a core application, which is enough for these date and time
// checks.
QTEST_GUILESS_MAIN(TestTaskWindow)
#include "test_task_window.moc"
