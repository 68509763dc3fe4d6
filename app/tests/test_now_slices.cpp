/*
 * Tests nowSlices, which turns dated tasks into ordered, non-overlapping time slices starting from
 * a given now. A task's window runs back from its due moment by its estimate (16:30 to 17:00 when
 * there is no time). Each slice shows the covering task with the earliest deadline and counts the
 * others. The rows cover clipping at now, gaps, ties, completed and empty windows, the horizon, a
 * clock change and the 24-slice cap.
 */
#include "models/now_slices.h"
#include "planning_fixture.h"

#include <QTest>

using fixture::at;
using fixture::task;

namespace {

// The JSON includes due_time and estimated_minutes only through this builder; rows that need
// neither write their JSON by hand.
QByteArray dueTask(
    int id, const QString &title, const QString &date, const QString &time, int minutes, bool completed = false)
{
    return QString(R"({"id":%1,"title":"%2","due_date":"%3","due_time":"%4","estimated_minutes":%5,"completed":%6})")
        .arg(id)
        .arg(title, date, time)
        .arg(minutes)
        .arg(completed ? "true" : "false")
        .toUtf8();
}

// Each slice as "from-until title +others", wall-clock times of the day.
QStringList describe(const QList<NowSlice> &slices)
{
    QStringList lines;
    for (const NowSlice &slice : slices) {
        lines << QString("%1-%2 %3 +%4")
                     .arg(slice.from().toString("HH:mm"), slice.until().toString("HH:mm"), slice.todo().title())
                     .arg(slice.others());
    }
    return lines;
}

} // namespace

class TestNowSlices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slices_data();
    void slices();
    void stopsAtTwentyFour();
};

void TestNowSlices::slices_data()
{
    QTest::addColumn<QList<QByteArray>>("todos");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("slices");

    QTest::newRow("nothing dated") << QList<QByteArray> { R"({"id":1,"title":"undated"})" } << at("2025-03-12 09:00")
                                   << QStringList();
    // At 09:00 the horizon is 03:00 next day; this window starts at 03:30, beyond it.
    QTest::newRow("only beyond 18 hours") << QList<QByteArray> { dueTask(1, "far", "2025-03-13", "04:00", 30) }
                                          << at("2025-03-12 09:00") << QStringList();
    // 1500 minutes reaches back into the day before; the slice is clipped to start at now.
    QTest::newRow("begun yesterday, ends in two hours")
        << QList<QByteArray> { dueTask(1, "long", "2025-03-12", "11:00", 1500) } << at("2025-03-12 09:00")
        << QStringList { "09:00-11:00 long +0" };
    QTest::newRow("overlapping windows, a gap before them")
        << QList<QByteArray> { dueTask(1, "first", "2025-03-12", "11:00", 60),
               dueTask(2, "second", "2025-03-12", "12:00", 90) }
        << at("2025-03-12 09:00")
        << QStringList { "10:00-10:30 first +0", "10:30-11:00 first +1", "11:00-12:00 second +0" };
    QTest::newRow("a gap between windows")
        << QList<QByteArray> { dueTask(1, "a", "2025-03-12", "10:00", 60), dueTask(2, "b", "2025-03-12", "13:00", 60) }
        << at("2025-03-12 09:30") << QStringList { "09:30-10:00 a +0", "12:00-13:00 b +0" };
    QTest::newRow("due exactly now is over") << QList<QByteArray> { dueTask(1, "now", "2025-03-12", "09:00", 60) }
                                             << at("2025-03-12 09:00") << QStringList();
    // Both end at 10:00. Only "two" covers 09:00–09:30; from 09:30 both do, and list order picks
    // "one".
    QTest::newRow("equal deadlines keep list order") << QList<QByteArray> {
        dueTask(1, "one", "2025-03-12", "10:00", 30), dueTask(2, "two", "2025-03-12", "10:00", 60)
    } << at("2025-03-12 09:00") << QStringList { "09:00-09:30 two +0", "09:30-10:00 one +1" };
    QTest::newRow("completed tasks never appear")
        << QList<QByteArray> { dueTask(1, "done", "2025-03-12", "10:00", 60, true) } << at("2025-03-12 09:30")
        << QStringList();
    QTest::newRow("no due time: 16:30 to 17:00")
        << QList<QByteArray> { R"({"id":1,"title":"plain","due_date":"2025-03-12"})" } << at("2025-03-12 09:00")
        << QStringList { "16:30-17:00 plain +0" };
    // "late" starts at 02:00, before the 03:00 horizon, and is kept whole to 05:00; "at horizon"
    // starts exactly at 03:00 and gets no slice.
    QTest::newRow("the last slice may pass the horizon, one starting on it gets none") << QList<QByteArray> {
        dueTask(1, "late", "2025-03-13", "05:00", 180), dueTask(2, "at horizon", "2025-03-13", "04:00", 60)
    } << at("2025-03-12 09:00") << QStringList { "02:00-05:00 late +0" };
    // The zero-minute task gets no slice, yet "real" is still split at 10:00 into two slices.
    QTest::newRow("empty windows cover nothing") << QList<QByteArray> {
        dueTask(1, "empty", "2025-03-12", "10:00", 0), dueTask(2, "real", "2025-03-12", "11:00", 90)
    } << at("2025-03-12 09:00") << QStringList { "09:30-10:00 real +0", "10:00-11:00 real +0" };
    // Clocks go forward at 02:00: the window 01:00 to 03:30 is 90 minutes long.
    QTest::newRow("across the spring change") << QList<QByteArray> { dueTask(1, "night", "2025-03-30", "03:30", 90) }
                                              << at("2025-03-30 00:00") << QStringList { "01:00-03:30 night +0" };
}

void TestNowSlices::slices()
{
    QFETCH(QList<QByteArray>, todos);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, slices);
    QList<Todo> tasks;
    for (const QByteArray &json : todos)
        tasks << task(json);
    const QList<NowSlice> result = nowSlices(tasks, now);
    QCOMPARE(describe(result), slices);
    for (const NowSlice &slice : result)
        QCOMPARE(slice.window(), *windowFor(slice.todo()));
}

void TestNowSlices::stopsAtTwentyFour()
{
    // Thirty windows of 20 minutes, one every half hour: thirty slices are possible.
    QList<Todo> tasks;
    const QDateTime now = at("2025-03-12 08:00");
    for (int i = 0; i < 30; ++i) {
        // Dues every half hour from 08:30 to 23:00; 20-minute windows never overlap, and all fall
        // within 18 hours.
        const QDateTime due = now.addSecs(30 * 60 * (i + 1));
        tasks << task(dueTask(i, QString::number(i), due.toString("yyyy-MM-dd"), due.toString("HH:mm"), 20));
    }
    const QList<NowSlice> slices = nowSlices(tasks, now);
    QCOMPARE(slices.size(), 24);
    // The cap keeps the 24 earliest, titles 0 to 23.
    QCOMPARE(slices.constLast().todo().title(), QString("23"));
}

QTEST_GUILESS_MAIN(TestNowSlices)
#include "test_now_slices.moc"
