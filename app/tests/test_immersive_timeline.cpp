// The full-screen timeline's hour grid: the hours it shows, where following puts the present,
// zooming by the pills and what stops and resumes following.

#include "planning_fixture.h"
#include "views/immersive_timeline.h"

#include <QTest>

using fixture::at;
using fixture::calendarEvent;
using fixture::task;

namespace {

// Builds a plan from the given tasks and events around 25 March 2026 with the present at 15:00,
// the day and hour the following tests treat as now.
WeekPlan dayWith(const QList<Todo> &todos, const QList<CalendarEvent> &events = {})
{
    return buildWeek(todos, at("2026-03-25 00:00"), events, at("2026-03-25 15:00"), 1, false);
}

} // namespace

class TestImmersiveTimeline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridBounds_data();
    void gridBounds();
    void followingHoldsThePresentAt42Percent_data();
    void followingHoldsThePresentAt42Percent();
    void zoomPillsStopAtTheLimits();
    void dragAndStepStopFollowingNowResumes();
};

void TestImmersiveTimeline::gridBounds_data()
{
    QTest::addColumn<WeekPlan>("plan");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // The bounds start from 08:00 to 18:00 and only widen. An untimed task keeps them. A task due
    // 19:15 that takes 765 minutes starts at 06:30, so the grid runs from 6 to 20. A 23:30 end
    // rounds up to 24.
    QTest::newRow("nothing timed") << dayWith({ task(R"({"id":1,"title":"Pay","due_date":"2026-03-25"})") }) << 8 << 18;
    QTest::newRow("06:30 to 19:15") << dayWith({ task(
        R"({"id":1,"title":"Long","due_date":"2026-03-25","due_time":"19:15","estimated_minutes":765})") }) << 6 << 20;
    // An event that began the day before pulls the first hour down to 0, while the last hour keeps
    // the default 18.
    QTest::newRow("began the day before")
        << dayWith({}, { calendarEvent(
               R"({"id":1,"summary":"Night","starts_at":"2026-03-24T21:00:00Z","ends_at":"2026-03-25T07:30:00Z"})") })
        << 0 << 18;
    QTest::newRow("until 23:30") << dayWith({ task(
        R"({"id":1,"title":"Late","due_date":"2026-03-25","due_time":"23:30","estimated_minutes":60})") }) << 8 << 24;
}

void TestImmersiveTimeline::gridBounds()
{
    QFETCH(WeekPlan, plan);
    QFETCH(int, first);
    QFETCH(int, last);

    const auto [firstHour, lastHour] = ImmersiveTimeline::gridBounds(plan);
    QCOMPARE(firstHour, first);
    QCOMPARE(lastHour, last);
}

void TestImmersiveTimeline::followingHoldsThePresentAt42Percent_data()
{
    // The present is held 42% down the viewport. At 300 tall, 448 − 0.42 × 300 = 322 is the
    // offset, and the line sits 126 into view.
    QTest::addColumn<double>("viewport");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("lineInView");

    // 15:00 in 08:00 to 18:00 at 64 pixels an hour is 448 pixels down the grid.
    QTest::newRow("300 tall") << 300.0 << 322.0 << 126.0;
    // At 600 tall the wanted offset would be 448 − 252 = 196. The 640-pixel grid only scrolls to
    // 640 − 600 = 40, so the line lands 408 down instead.
    QTest::newRow("600 tall, held at the grid's foot") << 600.0 << 40.0 << 408.0;
}

void TestImmersiveTimeline::followingHoldsThePresentAt42Percent()
{
    QFETCH(double, viewport);
    QFETCH(double, offset);
    QFETCH(double, lineInView);

    ImmersiveTimeline timeline;
    timeline.setPlan(dayWith({}));
    timeline.setNow(at("2026-03-25 15:00"));
    timeline.setViewportHeight(viewport);
    QVERIFY(timeline.following());
    QVERIFY(timeline.hasNowLine());
    QCOMPARE(timeline.offset(), offset);
    QCOMPARE(timeline.nowY() - timeline.offset(), lineInView);

    // Another day: no line, the offset only held within the grid.
    timeline.setNow(at("2026-03-26 15:00"));
    QVERIFY(!timeline.hasNowLine());
    QCOMPARE(timeline.offset(), offset);
}

void TestImmersiveTimeline::zoomPillsStopAtTheLimits()
{
    ImmersiveTimeline timeline;
    timeline.setPlan(dayWith({}));
    timeline.setViewportHeight(400);
    int presses = 0;
    // From 64 pixels an hour, each press multiplies by 1.4. Six presses give about 482, and the
    // seventh overshoots and is clamped to 600.
    while (timeline.hourHeight() < 600) {
        timeline.zoomTo(timeline.hourHeight() * 1.4, 200);
        ++presses;
    }
    QCOMPARE(presses, 7);
    timeline.zoomTo(timeline.hourHeight() * 1.4, 200);
    QCOMPARE(timeline.hourHeight(), 600.0);
    // Dividing by 1.4 walks back down until the 14-pixel floor clamps it exactly.
    while (timeline.hourHeight() > 14)
        timeline.zoomTo(timeline.hourHeight() / 1.4, 200);
    QCOMPARE(timeline.hourHeight(), 14.0);
    // A zoom does not end following.
    QVERIFY(timeline.following());
}

void TestImmersiveTimeline::dragAndStepStopFollowingNowResumes()
{
    ImmersiveTimeline timeline;
    timeline.setPlan(dayWith({}));
    timeline.setNow(at("2026-03-25 15:00"));
    timeline.setViewportHeight(300);
    // The drag runs from 100 to 160, which moves the grid by 60 pixels from the followed offset of
    // 322.
    timeline.gestureStarted(100);
    timeline.dragTo(160);
    QVERIFY(!timeline.following());
    QCOMPARE(timeline.offset(), 322.0 - 60);
    // The clock moves on; the grid stays where it was dragged.
    timeline.setNow(at("2026-03-25 15:15"));
    QCOMPARE(timeline.offset(), 322.0 - 60);

    timeline.follow();
    QVERIFY(timeline.following());
    // Fifteen minutes at 64 pixels an hour is 16 pixels, so resuming following puts the offset at
    // 322 + 16.
    QCOMPARE(timeline.offset(), 322.0 + 16);

    timeline.stepped();
    QVERIFY(!timeline.following());
    QCOMPARE(timeline.offset(), 0.0);
    // The scroll is clamped to the grid's 640 pixels less the 300-pixel viewport.
    timeline.scrollBy(5000);
    QCOMPARE(timeline.offset(), 640.0 - 300);
}

QTEST_GUILESS_MAIN(TestImmersiveTimeline)
#include "test_immersive_timeline.moc"
