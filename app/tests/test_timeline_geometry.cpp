/*
 * Checks the week timeline's geometry: how tall the all-day strip gets, where a timed block sits
 * in its day column and how tall it is, and which minute range the view opens on. Each data row is
 * built from JSON through the fixture's readers and passed through buildWeek. The result is then
 * read back through allDayHeight, blockGeometry, busyRange and openingWindow. The expected numbers
 * assume a local zone one hour ahead of UTC in March, whose clocks go forward on 30 March 2025, as
 * in Berlin.
 */
#include "models/timeline_geometry.h"
#include "planning_fixture.h"

#include <QTest>

using fixture::at;
using fixture::calendarEvent;
using fixture::task;

namespace {

// Builds a calendar event with the fixed id 1. Start and end go in verbatim, so a trailing Z makes
// them UTC.
QByteArray eventJson(const QString &startsAt, const QString &endsAt)
{
    return QString(R"({"id":1,"starts_at":"%1","ends_at":"%2"})").arg(startsAt, endsAt).toUtf8();
}

// Builds a task with a due date and no due time, which the strip counts as an all-day item.
QByteArray allDayTask(const QString &date)
{
    return QString(R"({"id":1,"title":"t","due_date":"%1"})").arg(date).toUtf8();
}

} // namespace

class TestTimelineGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allDayStrip_data();
    void allDayStrip();
    void block_data();
    void block();
    void openingWindow_data();
    void openingWindow();
};

void TestTimelineGeometry::allDayStrip_data()
{
    QTest::addColumn<QList<QByteArray>>("todos");
    QTest::addColumn<double>("height");

    // The only task has a due time, so it is timed and the strip stays at zero.
    QTest::newRow("no all-day items") << QList<QByteArray> {
        R"({"id":1,"title":"t","due_date":"2025-03-12","due_time":"10:00"})"
    } << 0.0;
    // The expected heights grow 25, 47, 69: the first row takes 25 and each further row 22. One
    // task on each of two days therefore needs one row, while two tasks on one day need two.
    QTest::newRow("one row") << QList<QByteArray> { allDayTask("2025-03-12"), allDayTask("2025-03-13") } << 25.0;
    QTest::newRow("two rows") << QList<QByteArray> { allDayTask("2025-03-12"), allDayTask("2025-03-12") } << 47.0;
    // Four tasks on 12 March still give 69, which is three rows, so the strip's row count stops at
    // three.
    QTest::newRow("four on a day keep three rows") << QList<QByteArray> { allDayTask("2025-03-12"),
        allDayTask("2025-03-12"), allDayTask("2025-03-12"), allDayTask("2025-03-12"), allDayTask("2025-03-13") }
                                                   << 69.0;
    // 15 March 2025 is a Saturday. With the last buildWeek argument false it gets no room, so two
    // tasks there give no height.
    QTest::newRow("hidden weekend days take no room")
        << QList<QByteArray> { allDayTask("2025-03-15"), allDayTask("2025-03-15") } << 0.0;
}

void TestTimelineGeometry::allDayStrip()
{
    QFETCH(QList<QByteArray>, todos);
    QFETCH(double, height);
    QList<Todo> tasks;
    for (const QByteArray &json : todos)
        tasks << task(json);
    // The week starts Monday 10 March at midnight and runs 7 days with no events, and the same
    // moment is passed for both date arguments.
    QCOMPARE(allDayHeight(buildWeek(tasks, at("2025-03-10 00:00"), {}, at("2025-03-10 00:00"), 7, false)), height);
}

void TestTimelineGeometry::block_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("hourHeight");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");

    // The top is 9 h × 56 = 504. Five minutes would be 56 × 5 / 60 ≈ 4.7, so the height is raised
    // to the 14 minimum.
    QTest::newRow("short item keeps the smallest height")
        << eventJson("2025-03-12T09:00:00", "2025-03-12T09:05:00") << 56.0 << 504.0 << 14.0;
    // 10:00 × 40 gives 400 down, and 90 minutes × 40 / 60 gives 60 tall.
    QTest::newRow("plain block") << eventJson("2025-03-12T10:00:00", "2025-03-12T11:30:00") << 40.0 << 400.0 << 60.0;
    // The plan's day is the end's day, so the block is cut at midnight: top 0, and 90 minutes × 48
    // / 60 = 72.
    QTest::newRow("began yesterday") << eventJson("2025-03-11T23:00:00", "2025-03-12T01:30:00") << 48.0 << 0.0 << 72.0;
    // Ending exactly at midnight leaves no minutes on 12 March, so the block starts at 0 and takes
    // the 14 minimum.
    QTest::newRow("ends at midnight") << eventJson("2025-03-11T22:00:00", "2025-03-12T00:00:00") << 48.0 << 0.0 << 14.0;
    // The times are read as 10:00 and 11:00, giving 600 and 60 at 60 per hour.
    QTest::newRow("seconds are ignored") << eventJson("2025-03-12T10:00:59", "2025-03-12T11:00:59") << 60.0 << 600.0
                                         << 60.0;
    // 09:00 UTC is 10:00 on the local clock, hence top 600.
    QTest::newRow("UTC times shown on the local clock")
        << eventJson("2025-03-12T09:00:00Z", "2025-03-12T10:00:00Z") << 60.0 << 600.0 << 60.0;
    // On 2025-03-30 the clock skips 02:00 to 03:00: 01:00 to 03:30 on the clock is 150 minutes of column.
    QTest::newRow("on the spring change day, read from the clock")
        << eventJson("2025-03-30T01:00:00", "2025-03-30T03:30:00") << 60.0 << 60.0 << 150.0;
}

void TestTimelineGeometry::block()
{
    QFETCH(QByteArray, json);
    QFETCH(double, hourHeight);
    QFETCH(double, top);
    QFETCH(double, height);

    const CalendarEvent item = calendarEvent(json);
    // The one-day plan starts at the local start of the end's date, which is what cuts items that
    // began the day before.
    const QDateTime endDay = item.endsAt().toLocalTime().date().startOfDay();
    const WeekPlan plan = buildWeek({}, endDay, { item }, endDay, 1, true);
    // These two checks guard the indexing below: there must be exactly one day and one timed item.
    QCOMPARE(plan.days().size(), 1);
    QCOMPARE(plan.days()[0].timed().size(), 1);
    // BlockGeometry takes height first and top second.
    QCOMPARE(blockGeometry(plan.days()[0], plan.days()[0].timed()[0], hourHeight), BlockGeometry(height, top));
}

void TestTimelineGeometry::openingWindow_data()
{
    QTest::addColumn<QList<QByteArray>>("todos");
    QTest::addColumn<QList<QByteArray>>("events");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<MinuteRange>("opening");

    // With no timed items the window falls back to 480–1080, 08:00 to 18:00, and busyRange has no
    // value.
    QTest::newRow("nothing timed") << QList<QByteArray> { allDayTask("2025-03-12") } << QList<QByteArray>() << false
                                   << MinuteRange(480, 1080);
    // The expected window fits a 15-minute margin either side of the busy span across the week.
    // The 50-minute task due 08:00 would start at 07:10 (430), giving 415, and the event ending
    // 17:20 (1040) gives 1055.
    QTest::newRow("spread over the week") << QList<
        QByteArray> { R"({"id":1,"title":"t","due_date":"2025-03-11","due_time":"08:00","estimated_minutes":50})" }
                                          << QList<QByteArray> { eventJson(
                                                                     "2025-03-13T16:00:00", "2025-03-13T17:20:00"),
                                                 eventJson("2025-03-10T12:00:00", "2025-03-10T13:00:00") }
                                          << true << MinuteRange(415, 1055);
    // 5 − 15 is held at 0, and 60 + 15 gives 75.
    QTest::newRow("early start is held at midnight")
        << QList<QByteArray>() << QList<QByteArray> { eventJson("2025-03-12T00:05:00", "2025-03-12T01:00:00") } << true
        << MinuteRange(0, 75);
    // 1320 − 15 gives 1305, while 1430 + 15 would pass 1440 and is held there.
    QTest::newRow("late end is held at 24:00")
        << QList<QByteArray>() << QList<QByteArray> { eventJson("2025-03-12T22:00:00", "2025-03-12T23:50:00") } << true
        << MinuteRange(1305, 1440);
    // The window starts at 0 and ends at 09:00 plus 15, which is 555.
    QTest::newRow("item from the day before starts at 0")
        << QList<QByteArray>() << QList<QByteArray> { eventJson("2025-03-11T20:00:00", "2025-03-12T09:00:00") } << true
        << MinuteRange(0, 555);
}

void TestTimelineGeometry::openingWindow()
{
    QFETCH(QList<QByteArray>, todos);
    QFETCH(QList<QByteArray>, events);
    QFETCH(bool, busy);
    QFETCH(MinuteRange, opening);

    QList<Todo> tasks;
    for (const QByteArray &json : todos)
        tasks << task(json);
    QList<CalendarEvent> items;
    for (const QByteArray &json : events)
        items << calendarEvent(json);
    // This is the same week as allDayStrip, with both tasks and events going in.
    const WeekPlan plan = buildWeek(tasks, at("2025-03-10 00:00"), items, at("2025-03-10 00:00"), 7, false);
    QCOMPARE(busyRange(plan).has_value(), busy);
    QCOMPARE(::openingWindow(plan), opening);
}

QTEST_GUILESS_MAIN(TestTimelineGeometry)
#include "test_timeline_geometry.moc"
