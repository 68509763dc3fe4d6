#include "models/week_plan.h"
#include "planning_fixture.h"

#include <QTest>

using fixture::at;
using fixture::calendarEvent;
using fixture::task;
using fixture::wall;

namespace {

QString nameOf(const PlacedTask &item)
{
    return item.isEvent() ? item.event()->summary() : item.todo()->title();
}

// What a day holds, as "name lane/lanes", in list order.
QStringList describe(const QList<PlacedTask> &items)
{
    QStringList lines;
    // An item in the second of two lanes, for instance, reads "b 1/2".
    for (const PlacedTask &item : items)
        lines << QString("%1 %2/%3").arg(nameOf(item)).arg(item.lane()).arg(item.lanes());
    return lines;
}

PlacedTask windowItem(const QString &name, const QString &start, const QString &end)
{
    const QDateTime from = at(start);
    const QDateTime until = at(end);
    // The window passed here is what packDay lays out: it gets both ends in milliseconds since the
    // epoch and its length in whole minutes, 61 for 10:59 to 12:00.
    return PlacedTask(
        calendarEvent(
            QString(R"({"id":1,"summary":"%1","starts_at":"2025-01-01T00:00:00","ends_at":"2025-01-01T00:00:00"})")
                .arg(name)
                .toUtf8()),
        TaskWindow(from.toMSecsSinceEpoch(), until.toMSecsSinceEpoch(), from.secsTo(until) / 60, false, false));
}

} // namespace

class TestWeekPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownDays_data();
    void shownDays();
    void placesTasksAndEvents();
    void runningItems();
    void runningIsTheSameItemAsPlaced();
    void undatedAndCounted();
    void allDayEvents_data();
    void allDayEvents();
    void packDay_data();
    void packDay();
};

void TestWeekPlan::shownDays_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("showWeekend");
    QTest::addColumn<QStringList>("dates");

    QTest::newRow("week from Monday without the weekend")
        << at("2025-03-10 00:00") << 7 << false
        << QStringList { "2025-03-10", "2025-03-11", "2025-03-12", "2025-03-13", "2025-03-14" };
    // Seven days from a Sunday without the weekend drop that Sunday and the Saturday at the end,
    // leaving Monday to Friday.
    QTest::newRow("week from Sunday without the weekend")
        << at("2025-03-09 00:00") << 7 << false
        << QStringList { "2025-03-10", "2025-03-11", "2025-03-12", "2025-03-13", "2025-03-14" };
    // A Saturday is shown when it is the only day asked for, even with the weekend hidden.
    QTest::newRow("a single Saturday is shown") << at("2025-03-15 00:00") << 1 << false << QStringList { "2025-03-15" };
    // This week holds the day the clocks go back, 25 hours long; each shown day must still start
    // at midnight, as checked below.
    QTest::newRow("week with the weekend, over the autumn change")
        << at("2025-10-22 00:00") << 7 << true
        << QStringList { "2025-10-22", "2025-10-23", "2025-10-24", "2025-10-25", "2025-10-26", "2025-10-27",
               "2025-10-28" };
}

void TestWeekPlan::shownDays()
{
    QFETCH(QDateTime, start);
    QFETCH(int, days);
    QFETCH(bool, showWeekend);
    QFETCH(QStringList, dates);

    const WeekPlan plan = buildWeek({}, start, {}, start, days, showWeekend);
    QStringList shown;
    for (const DayPlan &day : plan.days()) {
        QCOMPARE(day.date().time(), QTime(0, 0));
        shown << day.date().toString("yyyy-MM-dd");
    }
    QCOMPARE(shown, dates);
    QCOMPARE(plan.first().date().toString("yyyy-MM-dd"), dates.constFirst());
    // end() gives the last shown day itself, not the day after it.
    QCOMPARE(plan.end().date().toString("yyyy-MM-dd"), dates.constLast());
}

void TestWeekPlan::placesTasksAndEvents()
{
    const QList<Todo> todos {
        task(R"({"id":1,"title":"late lunch","due_date":"2025-03-12","due_time":"14:00","estimated_minutes":60})"),
        task(R"({"id":2,"title":"report","due_date":"2025-03-12"})"),
        task(R"({"id":3,"title":"done early","due_date":"2025-03-12","estimated_minutes":600,"completed":true})"),
        task(R"({"id":4,"title":"invoice","due_date":"2025-03-12","estimated_minutes":120})"),
        task(R"({"id":5,"title":"done call","due_date":"2025-03-13","due_time":"09:00","completed":true})"),
        task(R"({"id":6,"title":"next week","due_date":"2025-03-17","due_time":"09:00"})"),
        task(R"({"id":7,"title":"before","due_date":"2025-03-09","due_time":"09:00"})"),
    };
    const QList<CalendarEvent> events {
        calendarEvent(
            R"({"id":1,"summary":"night shift","starts_at":"2025-03-11T23:00:00","ends_at":"2025-03-12T01:00:00"})"),
        calendarEvent(
            R"({"id":2,"summary":"to midnight","starts_at":"2025-03-11T22:00:00","ends_at":"2025-03-12T00:00:00"})"),
        calendarEvent(
            R"({"id":3,"summary":"instant","starts_at":"2025-03-13T10:00:00","ends_at":"2025-03-13T10:00:00"})"),
        // 23:30 UTC is 00:30 in Berlin: the event belongs to the local day of its end.
        calendarEvent(
            R"({"id":4,"summary":"utc","starts_at":"2025-03-12T22:30:00Z","ends_at":"2025-03-12T23:30:00Z"})"),
        calendarEvent(
            R"({"id":5,"summary":"saturday","starts_at":"2025-03-15T10:00:00","ends_at":"2025-03-15T11:00:00"})"),
    };
    // The weekend is hidden, so the five days run Monday to Friday and the Saturday event has no
    // day.
    const WeekPlan plan = buildWeek(todos, at("2025-03-10 00:00"), events, at("2025-03-01 00:00"), 7, false);

    QCOMPARE(plan.days().size(), 5);
    // The tasks due the Sunday before and the Monday after fall outside the range; Tuesday is
    // empty too, since events crossing midnight are not split.
    QCOMPARE(describe(plan.days()[0].timed()), QStringList());
    QCOMPARE(describe(plan.days()[1].timed()), QStringList());
    // Both evening events end on Wednesday and are placed there, to midnight first by its earlier
    // start; they overlap and share two lanes, while late lunch, 13:00-14:00, stands alone.
    QCOMPARE(
        describe(plan.days()[2].timed()), (QStringList { "to midnight 0/2", "night shift 1/2", "late lunch 0/1" }));
    // Tasks with a date but no time go to the all-day list, with or without an estimate and even
    // when completed.
    QCOMPARE(describe(plan.days()[2].allDay()), (QStringList { "report 0/1", "invoice 0/1", "done early 0/1" }));
    // Thursday holds the UTC event ending 00:30 local, then the completed timed call, then the
    // zero-length instant.
    QCOMPARE(describe(plan.days()[3].timed()), (QStringList { "utc 0/1", "done call 0/1", "instant 0/1" }));

    const PlacedTask instant = plan.days()[3].timed()[2];
    // A zero-length event is widened to one minute.
    QCOMPARE(instant.window().minutes(), qint64(1));
    // Its window still starts on Wednesday evening, at 23:30 CET, though the item sits on
    // Thursday.
    QCOMPARE(wall(plan.days()[3].timed()[0].window().start()), QString("2025-03-12 23:30 CET"));
}

void TestWeekPlan::runningItems()
{
    struct Case
    {
        const char *name;
        QList<Todo> todos;
        QList<CalendarEvent> events;
        QString now;
        QString running;
        int moreRunning;
    };
    // moreRunning counts running items besides the chosen one. The early case runs because its
    // window starts 120 minutes before a due time just past the range, at 22:30 on the hidden
    // Sunday. A Saturday task or event holding now does not run, as the weekend is hidden. At
    // 10:00 in the last case long (08:00-12:00), short (09:30-10:30) and the completed done too
    // (09:30-11:00) run while meeting waits for 11:00; short ends first, and the other two give 2,
    // so completed tasks count.
    const QList<Case> cases {
        { "nothing runs", { task(R"({"id":1,"title":"a","due_date":"2025-03-12","due_time":"10:00"})") }, {},
            "2025-03-12 08:00", "", 0 },
        { "due just after the range, already begun",
            { task(R"({"id":1,"title":"early","due_date":"2025-03-17","due_time":"00:30","estimated_minutes":120})") },
            {}, "2025-03-16 23:00", "early", 0 },
        { "all-day window 16:30 to 17:00", { task(R"({"id":1,"title":"plain","due_date":"2025-03-12"})") }, {},
            "2025-03-12 16:45", "plain", 0 },
        { "hidden weekend day never runs",
            { task(R"({"id":1,"title":"saturday","due_date":"2025-03-15","due_time":"10:00"})") }, {},
            "2025-03-15 09:45", "", 0 },
        { "event on a hidden day never runs", {},
            { calendarEvent(
                R"({"id":1,"summary":"sat","starts_at":"2025-03-15T09:00:00","ends_at":"2025-03-15T11:00:00"})") },
            "2025-03-15 10:00", "", 0 },
        { "three run, the first to end wins",
            { task(R"({"id":1,"title":"long","due_date":"2025-03-12","due_time":"12:00","estimated_minutes":240})"),
                task(R"({"id":2,"title":"short","due_date":"2025-03-12","due_time":"10:30","estimated_minutes":60})"),
                task(
                    R"({"id":3,"title":"done too","due_date":"2025-03-12","due_time":"11:00","completed":true,"estimated_minutes":90})") },
            { calendarEvent(
                R"({"id":1,"summary":"meeting","starts_at":"2025-03-12T11:00:00","ends_at":"2025-03-12T12:00:00"})") },
            "2025-03-12 10:00", "short", 2 },
    };
    for (const Case &c : cases) {
        const WeekPlan plan = buildWeek(c.todos, at("2025-03-10 00:00"), c.events, at(c.now), 7, false);
        // QVERIFY2 reports the case name, since one slot loops over every case instead of a data
        // table.
        QVERIFY2(plan.hasRunning() == !c.running.isEmpty(), c.name);
        if (plan.running())
            QVERIFY2(nameOf(*plan.running()) == c.running, c.name);
        QVERIFY2(plan.moreRunning() == c.moreRunning, c.name);
    }
}

void TestWeekPlan::runningIsTheSameItemAsPlaced()
{
    const QList<Todo> todos {
        task(R"({"id":1,"title":"a","due_date":"2025-03-12","due_time":"10:00","estimated_minutes":60})"),
        task(R"({"id":2,"title":"b","due_date":"2025-03-12","due_time":"10:30","estimated_minutes":60})"),
    };
    const WeekPlan plan = buildWeek(todos, at("2025-03-10 00:00"), {}, at("2025-03-12 09:45"), 7, false);
    QVERIFY(plan.running());
    QCOMPARE(plan.running()->todo()->title(), QString("a"));
    // running() compares equal to Wednesday's first timed block: a is 09:00-10:00 and b
    // 09:30-10:30, both running at 09:45, and a ends first.
    QVERIFY(plan.running() == plan.days()[2].timed()[0]);
    QCOMPARE(plan.running()->lanes(), 2);

    // Setting the lane on a copy shows in the plan's block, so copies of a PlacedTask share one
    // lane.
    PlacedTask running = *plan.running();
    running.setLane(5);
    QCOMPARE(plan.days()[2].timed()[0].lane(), 5);
}

void TestWeekPlan::undatedAndCounted()
{
    const QList<Todo> todos {
        task(R"({"id":1,"title":"open undated"})"),
        task(R"({"id":2,"title":"done undated","completed":true})"),
        task(R"({"id":3,"title":"hidden saturday","due_date":"2025-03-15","due_time":"10:00"})"),
        task(R"({"id":4,"title":"done in range","due_date":"2025-03-11","completed":true})"),
        task(R"({"id":5,"title":"open in range","due_date":"2025-03-16"})"),
        task(R"({"id":6,"title":"day after","due_date":"2025-03-17"})"),
        task(R"({"id":7,"title":"second undated","due_time":"09:00"})"),
    };
    const WeekPlan plan = buildWeek(todos, at("2025-03-10 00:00"), {}, at("2025-03-10 00:00"), 7, false);
    QStringList undated;
    for (const Todo &todo : plan.undated())
        undated << todo.title();
    // Only open tasks without a date are listed, in input order; one with just a due time counts
    // as undated.
    QCOMPARE(undated, (QStringList { "open undated", "second undated" }));
    QCOMPARE(plan.deadlines(), 2);
    int placed = 0;
    for (const DayPlan &day : plan.days())
        placed += int(day.timed().size() + day.allDay().size());
    // Only the completed task due Tuesday is placed: weekend days are hidden and the last task is
    // due after the range.
    QCOMPARE(placed, 1);
}

void TestWeekPlan::allDayEvents_data()
{
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("ends");
    QTest::addColumn<bool>("showWeekend");
    // Per shown day of the week from Monday 2026-03-23: whether the event is in its all-day list.
    QTest::addColumn<QList<bool>>("covered");

    // The end is exclusive: an event ending Wednesday at 00:00 covers only Tuesday.
    QTest::newRow("one day") << "2026-03-24T00:00:00" << "2026-03-25T00:00:00" << true
                             << QList<bool> { false, true, false, false, false, false, false };
    // Only Friday of the span is shown; the weekend is hidden and Monday lies in the next week.
    QTest::newRow("Friday to Monday, weekend hidden")
        << "2026-03-27T00:00:00" << "2026-03-30T00:00:00" << false << QList<bool> { false, false, false, false, true };
    // The week of the change to summer time: the Sunday is 23 hours long.
    QTest::newRow("over the short Sunday") << "2026-03-28T00:00:00" << "2026-03-30T00:00:00" << true
                                           << QList<bool> { false, false, false, false, false, true, true };
    QTest::newRow("began the week before") << "2026-03-20T00:00:00" << "2026-03-25T00:00:00" << true
                                           << QList<bool> { true, true, false, false, false, false, false };
    QTest::newRow("ends next week") << "2026-03-29T00:00:00" << "2026-04-02T00:00:00" << true
                                    << QList<bool> { false, false, false, false, false, false, true };
}

void TestWeekPlan::allDayEvents()
{
    QFETCH(QString, starts);
    QFETCH(QString, ends);
    QFETCH(bool, showWeekend);
    QFETCH(QList<bool>, covered);

    const QList<CalendarEvent> events { calendarEvent(
        QString(R"({"id":1,"summary":"holiday","all_day":true,"starts_at":"%1","ends_at":"%2"})")
            .arg(starts, ends)
            .toUtf8()) };
    const QList<Todo> todos { task(R"({"id":1,"title":"report","due_date":"2026-03-24"})") };
    // now is Tuesday 12:00, inside the holiday; the report task sits in Tuesday's all-day list.
    const WeekPlan plan = buildWeek(todos, at("2026-03-23 00:00"), events, at("2026-03-24 12:00"), 7, showWeekend);

    QCOMPARE(plan.days().size(), covered.size());
    for (qsizetype i = 0; i < covered.size(); ++i) {
        // All-day events and the timeless report never enter the timed lists.
        QVERIFY(plan.days()[i].timed().isEmpty());
        const QStringList allDay = describe(plan.days()[i].allDay());
        // Each covered day lists the holiday in one lane of its own.
        QCOMPARE(allDay.contains("holiday 0/1"), covered[i]);
    }
    // Never the running item, though the present lies inside it.
    QVERIFY(!plan.running() || !plan.running()->isEvent());
}

void TestWeekPlan::packDay_data()
{
    QTest::addColumn<QList<PlacedTask>>("items");
    QTest::addColumn<QStringList>("laid");

    // Items are sorted by start: a and b overlap and take lanes 0 and 1; c starts as a ends and
    // reuses lane 0; d starts after all three end and opens a new group of one lane.
    QTest::newRow("chain of three, then one alone") << QList<PlacedTask> {
        windowItem("d", "2025-03-12 11:00", "2025-03-12 11:30"),
        windowItem("b", "2025-03-12 09:30", "2025-03-12 10:30"),
        windowItem("a", "2025-03-12 09:00", "2025-03-12 10:00"), windowItem("c", "2025-03-12 10:00", "2025-03-12 11:00")
    } << QStringList { "a 0/2", "b 1/2", "c 0/2", "d 0/1" };
    QTest::newRow("touching items are apart") << QList<PlacedTask> {
        windowItem("a", "2025-03-12 10:00", "2025-03-12 11:00"), windowItem("b", "2025-03-12 11:00", "2025-03-12 12:00")
    } << QStringList { "a 0/1", "b 0/1" };
    QTest::newRow("one minute of overlap") << QList<PlacedTask> {
        windowItem("a", "2025-03-12 10:00", "2025-03-12 11:00"), windowItem("b", "2025-03-12 10:59", "2025-03-12 12:00")
    } << QStringList { "a 0/2", "b 1/2" };
    // Equal starts sort by end, shorter first; first and second tie and keep input order. later
    // starts at 10:30 as they end and takes lane 0, but long still runs, so its group keeps 3
    // lanes.
    QTest::newRow("equal starts by end, equal keys keep their order")
        << QList<PlacedTask> { windowItem("long", "2025-03-12 10:00", "2025-03-12 12:00"),
               windowItem("first", "2025-03-12 10:00", "2025-03-12 10:30"),
               windowItem("second", "2025-03-12 10:00", "2025-03-12 10:30"),
               windowItem("later", "2025-03-12 10:30", "2025-03-12 11:00") }
        << QStringList { "first 0/3", "second 1/3", "long 2/3", "later 0/3" };
    // x and y do not overlap each other, yet both sit beside all, which spans the day, so the
    // whole group has 2 lanes.
    QTest::newRow("a long item holds the group open") << QList<PlacedTask> {
        windowItem("all", "2025-03-12 08:00", "2025-03-12 18:00"),
        windowItem("x", "2025-03-12 09:00", "2025-03-12 10:00"), windowItem("y", "2025-03-12 15:00", "2025-03-12 16:00")
    } << QStringList { "all 0/2", "x 1/2", "y 1/2" };
    QTest::newRow("nothing") << QList<PlacedTask>() << QStringList();
}

void TestWeekPlan::packDay()
{
    QFETCH(QList<PlacedTask>, items);
    QFETCH(QStringList, laid);
    ::packDay(items);
    // The list is changed in place, reordered and given lanes; ::packDay names the free function,
    // which the slot of the same name hides.
    QCOMPARE(describe(items), laid);
}

QTEST_GUILESS_MAIN(TestWeekPlan)
#include "test_week_plan.moc"
