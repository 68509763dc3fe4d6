// Moving, stretching and dropping tasks on the week grid: the deadline and estimate each gesture
// hands on, by pointer offsets and by keyboard steps, at both snap steps.

#include "planning_fixture.h"
#include "views/block_drag.h"
#include "views/task_carry.h"

#include <QSignalSpy>
#include <QTest>

using fixture::at;
using fixture::calendarEvent;
using fixture::task;

namespace {

// Monday 2026-03-23 to Sunday 2026-03-29 with "Write", due Wednesday 10:00 after an hour, and a
// 30-minute "Call" due Thursday 12:00.
WeekPlan week()
{
    // Write spans 09:00-10:00 on Wednesday (day 2) and Call 11:30-12:00 on Thursday (day 3); Peek
    // has read access, and the Standup event shares Thursday.
    const QList<Todo> todos { task(R"({"id":1,"title":"Write","due_date":"2026-03-25","due_time":"10:00","estimated_minutes":60})"),
        task(R"({"id":2,"title":"Call","due_date":"2026-03-26","due_time":"12:00","estimated_minutes":30})"),
        task(R"({"id":3,"title":"Peek","due_date":"2026-03-26","due_time":"16:00","access":"read"})") };
    const QList<CalendarEvent> events { calendarEvent(
        R"({"id":1,"summary":"Standup","starts_at":"2026-03-26T08:00:00Z","ends_at":"2026-03-26T08:15:00Z"})") };
    return buildWeek(todos, at("2026-03-23 00:00"), events, at("2026-03-23 08:00"), 7, true);
}

PlacedTask placedNamed(const WeekPlan &plan, int day, const QString &title)
{
    // Searches only the timed list of one day; returns a default PlacedTask when no title or
    // summary matches.
    for (const PlacedTask &placed : plan.days().at(day).timed()) {
        if ((placed.todo() && placed.todo()->title() == title) || (placed.event() && placed.event()->summary() == title))
            return placed;
    }
    return {};
}

} // namespace

class TestWeekGridGestures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gesturesHandOnDeadlineAndLength_data();
    void gesturesHandOnDeadlineAndLength();
    void onlyEditableTasksMove();
    void aBlockThatStaysChangesNothing();
    void carriedTaskLandsAtTheHoveredTime_data();
    void carriedTaskLandsAtTheHoveredTime();
    void carryingAReadOnlyTaskOrDroppingOutside();
};

void TestWeekGridGestures::gesturesHandOnDeadlineAndLength_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("dayIndex");
    QTest::addColumn<double>("hourHeight");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QString>("deadline");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("times");

    // Columns are 100 pixels wide. At 56 pixels an hour the step is 15 minutes, at 60 and more 5.
    QTest::newRow("move at 56") << "Write" << 2 << 56.0 << "move" << 0.0 << 40.0 << "2026-03-25 10:45" << 60 << "09:45 - 10:45";
    QTest::newRow("move at 120") << "Write" << 2 << 120.0 << "move" << 0.0 << 40.0 << "2026-03-25 10:20" << 60 << "09:20 - 10:20";
    // 8 minutes is over half a 15-minute step, so it becomes 15 at 59 pixels an hour, while at 60
    // the 5-minute step rounds it to 10.
    QTest::newRow("8 minutes at 59") << "Write" << 2 << 59.0 << "move" << 0.0 << 8 / 60.0 * 59 << "2026-03-25 10:15" << 60 << "09:15 - 10:15";
    QTest::newRow("8 minutes at 60") << "Write" << 2 << 60.0 << "move" << 0.0 << 8.0 << "2026-03-25 10:10" << 60 << "09:10 - 10:10";
    // 7.5 minutes up is half a step: rounded away from zero.
    QTest::newRow("half a step up at 56") << "Write" << 2 << 56.0 << "move" << 0.0 << -7.0 << "2026-03-25 09:45" << 60 << "08:45 - 09:45";
    // Days move by rounding dx over the column width: 160 / 100 = 1.6 gives two days on, and in
    // the next row -60 / 100 gives one back.
    QTest::newRow("to the next days") << "Write" << 2 << 56.0 << "move" << 160.0 << 0.0 << "2026-03-27 10:00" << 60 << "09:00 - 10:00";
    QTest::newRow("to the day before") << "Call" << 3 << 56.0 << "move" << -60.0 << -56.0 << "2026-03-25 11:00" << 30 << "10:30 - 11:00";
    // 900 pixels would be nine days on; the day is clamped to the last shown column, Sunday, and
    // the time is kept.
    QTest::newRow("past the last day") << "Call" << 3 << 56.0 << "move" << 900.0 << 0.0 << "2026-03-29 12:00" << 30 << "11:30 - 12:00";
    // The block keeps its length and is clamped inside the day, ending at 24:00, which is handed
    // on as the next midnight.
    QTest::newRow("past the end of the day") << "Write" << 2 << 56.0 << "move" << 0.0 << 5000.0 << "2026-03-26 00:00" << 60 << "23:00 - 24:00";
    QTest::newRow("before the start of the day") << "Write" << 2 << 56.0 << "move" << 0.0 << -5000.0 << "2026-03-25 01:00" << 60 << "00:00 - 01:00";
    // Stretching the top moves only the start: -56 pixels is -60 minutes, so the deadline stays
    // and the estimate grows to 120.
    QTest::newRow("top edge up an hour") << "Write" << 2 << 56.0 << "top" << 0.0 << -56.0 << "2026-03-25 10:00" << 120 << "08:00 - 10:00";
    // The start cannot pass the end; the block keeps at least 5 minutes.
    QTest::newRow("top edge past the bottom") << "Write" << 2 << 56.0 << "top" << 0.0 << 500.0 << "2026-03-25 10:00" << 5 << "09:55 - 10:00";
    QTest::newRow("bottom edge down at 120") << "Write" << 2 << 120.0 << "bottom" << 0.0 << 50.0 << "2026-03-25 10:25" << 85 << "09:00 - 10:25";
    QTest::newRow("bottom edge past the top") << "Call" << 3 << 56.0 << "bottom" << 0.0 << -500.0 << "2026-03-26 11:35" << 5 << "11:30 - 11:35";
    // The end stops at 24:00: 11:30 to midnight gives 750 minutes.
    QTest::newRow("bottom edge past midnight") << "Call" << 3 << 56.0 << "bottom" << 0.0 << 5000.0 << "2026-03-27 00:00" << 750 << "11:30 - 24:00";
    // Keyboard steps (dx days, dy steps): the same changes as the pointer's.
    QTest::newRow("Alt+Down at 56") << "Write" << 2 << 56.0 << "keys" << 0.0 << 1.0 << "2026-03-25 10:15" << 60 << "09:15 - 10:15";
    QTest::newRow("Alt+Up at 120") << "Write" << 2 << 120.0 << "keys" << 0.0 << -1.0 << "2026-03-25 09:55" << 60 << "08:55 - 09:55";
    QTest::newRow("Alt+Right") << "Write" << 2 << 56.0 << "keys" << 1.0 << 0.0 << "2026-03-26 10:00" << 60 << "09:00 - 10:00";
    // stretchSteps moves only the end by whole steps, keeping the start at 09:00.
    QTest::newRow("Alt+Shift+Up at 56") << "Write" << 2 << 56.0 << "length" << 0.0 << -1.0 << "2026-03-25 09:45" << 45 << "09:00 - 09:45";
    QTest::newRow("Alt+Shift+Down at 120") << "Write" << 2 << 120.0 << "length" << 0.0 << 1.0 << "2026-03-25 10:05" << 65 << "09:00 - 10:05";
}

void TestWeekGridGestures::gesturesHandOnDeadlineAndLength()
{
    QFETCH(QString, title);
    QFETCH(int, dayIndex);
    QFETCH(double, hourHeight);
    QFETCH(QString, gesture);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QString, deadline);
    QFETCH(int, minutes);
    QFETCH(QString, times);

    const WeekPlan plan = week();
    BlockDrag drag;
    drag.setHourHeight(hourHeight);
    QSignalSpy handed(&drag, &BlockDrag::reschedule);
    QVERIFY(drag.begin(plan, dayIndex, placedNamed(plan, dayIndex, title)));
    QVERIFY(drag.active());
    if (gesture == "move")
        drag.moveBy(dx, dy, 100);
    else if (gesture == "top")
        drag.stretchTopBy(dy);
    else if (gesture == "bottom")
        drag.stretchBottomBy(dy);
    else if (gesture == "keys")
        drag.moveSteps(int(dy), int(dx));
    else
        drag.stretchSteps(int(dy));
    // timesText shows the pending start and end and is checked while the gesture is still live.
    QCOMPARE(drag.timesText(), times);
    // finish ends the gesture and emits reschedule once.
    drag.finish();

    QVERIFY(!drag.active());
    QCOMPARE(handed.count(), 1);
    QCOMPARE(handed.at(0).at(0).value<Todo>().title(), title);
    QCOMPARE(handed.at(0).at(1).toDateTime(), at(deadline));
    QCOMPARE(handed.at(0).at(2).toInt(), minutes);
}

void TestWeekGridGestures::onlyEditableTasksMove()
{
    const WeekPlan plan = week();
    BlockDrag drag;
    // begin refuses a task with read access and an event alike, and leaves the drag inactive.
    QVERIFY(!drag.begin(plan, 3, placedNamed(plan, 3, "Peek")));
    QVERIFY(!drag.begin(plan, 3, placedNamed(plan, 3, "Standup")));
    QVERIFY(!drag.active());
}

void TestWeekGridGestures::aBlockThatStaysChangesNothing()
{
    // A long press without a move, or a move back to where it began, leaves an assumed length
    // assumed: nothing is handed on.
    const WeekPlan plan = week();
    BlockDrag drag;
    QSignalSpy handed(&drag, &BlockDrag::reschedule);
    QVERIFY(drag.begin(plan, 2, placedNamed(plan, 2, "Write")));
    // Offsets count from where the gesture began, not from the last call: 10 by 3 pixels rounds to
    // no day and no time, so the block ends where it started.
    drag.moveBy(0, 200, 100);
    drag.moveBy(10, 3, 100);
    drag.finish();
    QCOMPARE(handed.count(), 0);
}

void TestWeekGridGestures::carriedTaskLandsAtTheHoveredTime_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("hourHeight");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("deadline");
    QTest::addColumn<int>("minutes");

    // 14 hours plus 5 pixels is about 14:05, snapped to 14:00; with no estimate the block is 30
    // minutes, so the deadline is 14:30 on day 1.
    QTest::newRow("no estimate at 14:00") << QByteArray(R"({"id":7,"title":"Sort"})") << 56.0 << 14 * 56.0 + 5
                                          << "14:00 - 14:30" << "2026-03-24 14:30" << 30;
    // 23.9 hours is about 23:54, but a 90-minute block is pulled back to end at 24:00, starting
    // 22:30; the deadline becomes the next midnight.
    QTest::newRow("90 minutes at the day's end") << QByteArray(R"({"id":7,"title":"Sort","estimated_minutes":90})")
                                                 << 120.0 << 23.9 * 120 << "22:30 - 24:00" << "2026-03-25 00:00" << 90;
    // A block longer than a day starts at 00:00 and the hint shows only that day's span, yet the
    // deadline is the full 2880 minutes later, two midnights on.
    QTest::newRow("two days long") << QByteArray(R"({"id":7,"title":"Sort","estimated_minutes":2880})") << 56.0 << 300.0
                                   << "00:00 - 24:00" << "2026-03-26 00:00" << 2880;
}

void TestWeekGridGestures::carriedTaskLandsAtTheHoveredTime()
{
    QFETCH(QByteArray, json);
    QFETCH(double, hourHeight);
    QFETCH(double, y);
    QFETCH(QString, hint);
    QFETCH(QString, deadline);
    QFETCH(int, minutes);

    TaskCarry carry;
    carry.setHourHeight(hourHeight);
    QSignalSpy handed(&carry, &TaskCarry::reschedule);
    QVERIFY(carry.pickUp(task(json)));
    // Day 1 is the Tuesday column; the hovered y gives the time through the hour height.
    carry.hoverAt(1, y);
    QVERIFY(carry.hovering());
    QCOMPARE(carry.day(), 1);
    QCOMPARE(carry.hintText(), hint);
    // drop takes the week to place the carried task; afterwards neither carrying nor hovering
    // holds.
    carry.drop(week());

    QVERIFY(!carry.carrying());
    QVERIFY(!carry.hovering());
    QCOMPARE(handed.count(), 1);
    QCOMPARE(handed.at(0).at(1).toDateTime(), at(deadline));
    QCOMPARE(handed.at(0).at(2).toInt(), minutes);
}

void TestWeekGridGestures::carryingAReadOnlyTaskOrDroppingOutside()
{
    TaskCarry carry;
    QSignalSpy handed(&carry, &TaskCarry::reschedule);
    // pickUp refuses a task with read access, leaving nothing carried.
    QVERIFY(!carry.pickUp(task(R"({"id":8,"title":"Rota","access":"read"})")));
    QVERIFY(!carry.carrying());

    QVERIFY(carry.pickUp(task(R"({"id":7,"title":"Sort"})")));
    carry.hoverAt(0, 500);
    // leave clears the hover, so the drop has no target: it ends the carry and emits nothing.
    carry.leave();
    carry.drop(week());
    QVERIFY(!carry.carrying());
    QCOMPARE(handed.count(), 0);
}

QTEST_GUILESS_MAIN(TestWeekGridGestures)
#include "test_week_grid_gestures.moc"
