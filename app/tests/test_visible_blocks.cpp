// Which blocks of a day column exist for a band of minutes, how the rows change as the band
// moves, the block kept outside it, and the order in time that the Tab and arrow keys follow.

#include "planning_fixture.h"
#include "views/visible_blocks.h"
#include "views/week_grid_metrics.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using fixture::at;
using fixture::calendarEvent;
using fixture::task;

namespace {

// Wednesday 2026-03-25: "Early" 08:00-09:00, the event "Standup" 10:00-10:30, "Lunch"
// 12:00-13:00, "Late" 20:00-21:00; Thursday: "Next" 07:00-07:30.
WeekPlan week()
{
    // Due times are block ends and estimates their lengths, so in minutes of the day Early spans
    // 480-540, Lunch 720-780, Late 1200-1260, and Next on Thursday 420-450; Standup is 600-630.
    const QList<Todo> todos { task(R"({"id":1,"title":"Early","due_date":"2026-03-25","due_time":"09:00","estimated_minutes":60})"),
        task(R"({"id":2,"title":"Lunch","due_date":"2026-03-25","due_time":"13:00","estimated_minutes":60})"),
        task(R"({"id":3,"title":"Late","due_date":"2026-03-25","due_time":"21:00","estimated_minutes":60})"),
        task(R"({"id":4,"title":"Next","due_date":"2026-03-26","due_time":"07:30","estimated_minutes":30})") };
    const QList<CalendarEvent> events { calendarEvent(
        R"({"id":1,"summary":"Standup","starts_at":"2026-03-25T09:00:00Z","ends_at":"2026-03-25T09:30:00Z"})") };
    // The weekend is shown, so days().at(2) is the Wednesday and at(3) the Thursday; the same
    // indexes are used throughout.
    return buildWeek(todos, at("2026-03-23 00:00"), events, at("2026-03-23 08:00"), 7, true);
}

QString titleOf(const PlacedTask &placed)
{
    return placed.todo() ? placed.todo()->title() : placed.event()->summary();
}

QStringList shownTitles(const VisibleBlocks &blocks)
{
    QStringList titles;
    // Rows are read through the model API, with PlacedRole carrying the PlacedTask as a QVariant.
    for (int row = 0; row < blocks.rowCount(); ++row)
        titles.append(titleOf(blocks.data(blocks.index(row), VisibleBlocks::PlacedRole).value<PlacedTask>()));
    return titles;
}

} // namespace

class TestVisibleBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyBlocksReachingTheBand_data();
    void onlyBlocksReachingTheBand();
    void aMovingBandChangesOnlyTheRowsThatCameOrWent();
    void theKeptBlockStaysOutsideTheBand();
    void aNewDayKeepsTheRowsOfItsItems_data();
    void aNewDayKeepsTheRowsOfItsItems();
    void stepsGoByStartTimeOverAllDays_data();
    void stepsGoByStartTimeOverAllDays();
    void tabStopIsTheFocusedBlockElseTheFirst();
};

void TestVisibleBlocks::onlyBlocksReachingTheBand_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("whole day") << 0.0 << 1440.0 << QStringList { "Early", "Standup", "Lunch", "Late" };
    QTest::newRow("the morning") << 0.0 << 600.0 << QStringList { "Early", "Standup" };
    // Both ends of the band are inclusive: Early ends at 540 and Lunch starts at 720, and both are
    // shown; in the row above, Standup starting at exactly 600 is shown too.
    QTest::newRow("ends touch the band") << 540.0 << 720.0 << QStringList { "Early", "Standup", "Lunch" };
    // Lunch ends at 780 and Late starts at 1200, so a band strictly between them is empty.
    QTest::newRow("a gap") << 790.0 << 1190.0 << QStringList {};
    QTest::newRow("the evening") << 1000.0 << 1440.0 << QStringList { "Late" };
}

void TestVisibleBlocks::onlyBlocksReachingTheBand()
{
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(QStringList, titles);

    VisibleBlocks blocks;
    blocks.setFirstMinute(first);
    blocks.setLastMinute(last);
    // Here the band is set before the day; theKeptBlockStaysOutsideTheBand sets the day first, and
    // both orders give the expected rows.
    blocks.setDay(week().days().at(2));
    QCOMPARE(shownTitles(blocks), titles);
}

void TestVisibleBlocks::aMovingBandChangesOnlyTheRowsThatCameOrWent()
{
    VisibleBlocks blocks;
    // The tester checks every signal the model emits against its rows and fails the QtTest run on
    // a mismatch.
    QAbstractItemModelTester tester(&blocks, QAbstractItemModelTester::FailureReportingMode::QtTest);
    blocks.setFirstMinute(0);
    blocks.setLastMinute(500);
    blocks.setDay(week().days().at(2));
    QCOMPARE(shownTitles(blocks), QStringList { "Early" });

    QSignalSpy inserted(&blocks, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&blocks, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&blocks, &QAbstractItemModel::modelReset);
    // Scrolled down past the morning: "Early" goes, "Standup" and "Lunch" come as one run.
    blocks.setLastMinute(800);
    // With the last minute already widened to 800, Standup and Lunch arrived as one insertion;
    // raising the first minute to 545 now drops Early, which ends at 540.
    blocks.setFirstMinute(545);
    QCOMPARE(shownTitles(blocks), (QStringList { "Standup", "Lunch" }));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(removed.size(), 1);
    // And back up: "Early" goes in before them, "Lunch" leaves.
    blocks.setFirstMinute(400);
    // The first minute at 400 brought Early back at row 0; cutting the last minute to 610 now
    // removes Lunch, which starts at 720, while Standup, at 600, stays.
    blocks.setLastMinute(610);
    QCOMPARE(shownTitles(blocks), (QStringList { "Early", "Standup" }));
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(removed.size(), 2);
    // No step resets the model; every change arrives as row insertions and removals.
    QCOMPARE(reset.size(), 0);
}

void TestVisibleBlocks::theKeptBlockStaysOutsideTheBand()
{
    const WeekPlan plan = week();
    VisibleBlocks blocks;
    blocks.setDay(plan.days().at(2));
    blocks.setFirstMinute(0);
    blocks.setLastMinute(500);
    // timed().last() is Late, the latest block of the day; the empty key matches no block and adds
    // nothing.
    blocks.setKeptKeys({ QString(), WeekGridMetrics::blockKey(plan.days().at(2).timed().last()) });
    // Late, at 1200, lies outside the band 0-500 yet is shown after Early, in time order.
    QCOMPARE(shownTitles(blocks), (QStringList { "Early", "Late" }));
    blocks.setKeptKeys({});
    QCOMPARE(shownTitles(blocks), QStringList { "Early" });
}

void TestVisibleBlocks::aNewDayKeepsTheRowsOfItsItems_data()
{
    QTest::addColumn<QByteArray>("lunch");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("keptRows");

    // The same items: every row stays.
    QTest::newRow("same items")
        << QByteArray(R"({"id":2,"title":"Lunch","due_date":"2026-03-25","due_time":"13:00","estimated_minutes":60})")
        << QStringList { "Early", "Standup", "Lunch", "Late" } << 4;
    // Renamed and longer, in the same place: its row stays and reads the new item.
    QTest::newRow("changed in place")
        << QByteArray(R"({"id":2,"title":"Long lunch","due_date":"2026-03-25","due_time":"13:30","estimated_minutes":90})")
        << QStringList { "Early", "Standup", "Long lunch", "Late" } << 4;
    // Moved to the front: the rows cannot all keep their order, one is made again.
    QTest::newRow("moved earlier")
        << QByteArray(R"({"id":2,"title":"Lunch","due_date":"2026-03-25","due_time":"08:00","estimated_minutes":30})")
        << QStringList { "Lunch", "Early", "Standup", "Late" } << 3;
    // Moved to another day: its row goes.
    QTest::newRow("moved away")
        << QByteArray(R"({"id":2,"title":"Lunch","due_date":"2026-03-26","due_time":"13:00","estimated_minutes":60})")
        << QStringList { "Early", "Standup", "Late" } << 3;
}

void TestVisibleBlocks::aNewDayKeepsTheRowsOfItsItems()
{
    QFETCH(QByteArray, lunch);
    QFETCH(QStringList, titles);
    QFETCH(int, keptRows);

    VisibleBlocks blocks;
    QAbstractItemModelTester tester(&blocks, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // No band is set, and all four blocks of the day are expected as rows.
    blocks.setDay(week().days().at(2));
    // What a delegate made for each row shows: its item's key, kept until its row goes.
    const auto keyAt = [&](int row) {
        return WeekGridMetrics::blockKey(blocks.data(blocks.index(row), VisibleBlocks::PlacedRole).value<PlacedTask>());
    };
    // delegates mirrors a view: removed rows drop their keys, inserted rows read the key now at
    // that row, and made counts each insertion.
    QStringList delegates;
    int made = 0;
    for (int row = 0; row < blocks.rowCount(); ++row)
        delegates.append(keyAt(row));
    // The signal gives an inclusive range, hence a count of last - first + 1.
    connect(&blocks, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { delegates.remove(first, last - first + 1); });
    connect(&blocks, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &, int first, int last) {
        for (int row = first; row <= last; ++row, ++made)
            delegates.insert(row, keyAt(row));
    });
    QSignalSpy reset(&blocks, &QAbstractItemModel::modelReset);

    const QList<Todo> todos { task(R"({"id":1,"title":"Early","due_date":"2026-03-25","due_time":"09:00","estimated_minutes":60})"),
        task(lunch), task(R"({"id":3,"title":"Late","due_date":"2026-03-25","due_time":"21:00","estimated_minutes":60})") };
    const QList<CalendarEvent> events { calendarEvent(
        R"({"id":1,"summary":"Standup","starts_at":"2026-03-25T09:00:00Z","ends_at":"2026-03-25T09:30:00Z"})") };
    // The day comes from a freshly built week; rows that stay do so for items with the same
    // blockKey, as the loop below checks.
    blocks.setDay(buildWeek(todos, at("2026-03-23 00:00"), events, at("2026-03-23 08:00"), 7, true).days().at(2));

    QCOMPARE(shownTitles(blocks), titles);
    QCOMPARE(reset.size(), 0);
    // Every delegate still shows the item of its row; all but the kept ones were made anew.
    for (int row = 0; row < blocks.rowCount(); ++row)
        QCOMPARE(delegates.at(row), keyAt(row));
    // Rows made anew equal titles minus kept: one for the Lunch moved to 07:30-08:00, none when it
    // changed in place or left the day.
    QCOMPARE(made, titles.size() - keptRows);
}

void TestVisibleBlocks::stepsGoByStartTimeOverAllDays_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("top");

    QTest::newRow("task to event") << "Early" << 1 << "Standup" << 2 << 600.0;
    QTest::newRow("event to task") << "Standup" << 1 << "Lunch" << 2 << 720.0;
    // Late on Wednesday steps forward to Next on Thursday, day index 3; top is Next's start, 420
    // minutes.
    QTest::newRow("over midnight") << "Late" << 1 << "Next" << 3 << 420.0;
    QTest::newRow("back a day") << "Next" << -1 << "Late" << 2 << 1200.0;
    // With no neighbour in the step's direction the returned map is empty, and day and top go
    // unused.
    QTest::newRow("nothing before the first") << "Early" << -1 << "" << -1 << 0.0;
    QTest::newRow("nothing after the last") << "Next" << 1 << "" << -1 << 0.0;
}

void TestVisibleBlocks::stepsGoByStartTimeOverAllDays()
{
    QFETCH(QString, from);
    QFETCH(int, step);
    QFETCH(QString, to);
    QFETCH(int, day);
    QFETCH(double, top);

    const WeekPlan plan = week();
    QString fromKey;
    QString toKey;
    // Titles are unique in this week, so a match gives the one key; from must be found, while to
    // may stay empty.
    for (const DayPlan &shown : plan.days()) {
        for (const PlacedTask &placed : shown.timed()) {
            if (titleOf(placed) == from)
                fromKey = WeekGridMetrics::blockKey(placed);
            if (titleOf(placed) == to)
                toKey = WeekGridMetrics::blockKey(placed);
        }
    }
    QVERIFY(!fromKey.isEmpty());
    // The last argument is the hour height: at 60 pixels an hour top equals the block's start in
    // minutes of the day, e.g. 720 for Lunch.
    const QVariantMap next = WeekGridMetrics::stepInTime(plan, fromKey, step, 60);
    if (to.isEmpty()) {
        QVERIFY(next.isEmpty());
        return;
    }
    QCOMPARE(next.value("key").toString(), toKey);
    QCOMPARE(next.value("day").toInt(), day);
    // Where the column scrolls to show it, at 60 pixels an hour.
    QCOMPARE(next.value("top").toDouble(), top);
}

void TestVisibleBlocks::tabStopIsTheFocusedBlockElseTheFirst()
{
    const WeekPlan plan = week();
    const auto keyOf = [&](const QString &title) {
        for (const DayPlan &shown : plan.days()) {
            for (const PlacedTask &placed : shown.timed()) {
                if (titleOf(placed) == title)
                    return WeekGridMetrics::blockKey(placed);
            }
        }
        return QString();
    };
    // A key found in the plan comes back unchanged, whichever block it is.
    QCOMPARE(WeekGridMetrics::tabStop(plan, keyOf("Lunch")), keyOf("Lunch"));
    // Nothing focused yet, or a block of another week: the first in time.
    QCOMPARE(WeekGridMetrics::tabStop(plan, QString()), keyOf("Early"));
    QCOMPARE(WeekGridMetrics::tabStop(plan, QStringLiteral("t99")), keyOf("Early"));
    // An empty plan has nothing to focus and yields an empty key.
    QCOMPARE(WeekGridMetrics::tabStop(WeekPlan(), QString()), QString());
}

QTEST_GUILESS_MAIN(TestVisibleBlocks)

#include "test_visible_blocks.moc"
