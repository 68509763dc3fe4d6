#include "await_task.h"
#include "planning_fixture.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/todo_provider.h"
#include "recording_server.h"
#include "services/api_client.h"
#include "services/settings_service.h"
#include "views/hour_ruler.h"
#include "views/timeline_facts.h"
#include "views/week_grid_metrics.h"
#include "views/week_view_state.h"
#include "views/week_view_text.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using fixture::at;
using fixture::calendarEvent;
using fixture::task;

namespace {

// The dates of a plan's shown days, "2026-03-23".
QStringList shownDates(const WeekPlan &plan)
{
    // Collects one yyyy-MM-dd string per shown day in plan order, so a whole range can be checked
    // in a single QCOMPARE.
    QStringList dates;
    for (const DayPlan &day : plan.days())
        dates << day.date().toString("yyyy-MM-dd");
    return dates;
}

PlacedTask placedTask(const QByteArray &json)
{
    // The dereference of windowFor's result assumes it gives a window for every JSON passed here,
    // so each caller's task carries a due date.
    const Todo todo = task(json);
    return PlacedTask(todo, *windowFor(todo));
}

// The summaries of the events a plan places, in day order.
QStringList eventSummaries(const WeekPlan &plan)
{
    QStringList summaries;
    for (const DayPlan &day : plan.days()) {
        for (const PlacedTask &placed : day.timed()) {
            // Only timed blocks that are events count; tasks placed on the same days are skipped,
            // so the test sees just which fetched events reached the plan.
            if (placed.isEvent())
                summaries << placed.event()->summary();
        }
    }
    return summaries;
}

QByteArray oneEvent(const QString &summary, const QString &startsAt, const QString &endsAt)
{
    // Wraps a single event in the {"events":[...]} body the server answers with; the arguments are
    // pasted in unescaped, so they must hold no quotes.
    return QStringLiteral(R"({"events":[{"id":1,"summary":"%1","starts_at":"%2","ends_at":"%3"}]})")
        .arg(summary, startsAt, endsAt)
        .toUtf8();
}

} // namespace

// Qt Test runs each private slot as a test function, and a slot ending in _data supplies the rows
// for the slot of the same name.
class TestWeekView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsByWholeDays_data();
    void stepsByWholeDays();
    void switchingDayAndWeekKeepsTheShownDay();
    void currentRangeFollowsTheClock();
    void ticksKeepAnUnchangedLayout();
    void titles_data();
    void titles();
    void banner_data();
    void banner();
    void blockTexts_data();
    void blockTexts();
    void openingAndZoom();
    void hourLabels();
    void eventsBeyondTheLoadedRange();
};

void TestWeekView::stepsByWholeDays_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("dayOnly");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QStringList>("dates");

    // Each expected week runs Monday to Sunday, which is the range a mid-week clock yields here
    // with the weekend shown.
    const QStringList summerWeek { "2026-03-23", "2026-03-24", "2026-03-25", "2026-03-26", "2026-03-27",
        "2026-03-28", "2026-03-29" };
    const QStringList afterSummer { "2026-03-30", "2026-03-31", "2026-04-01", "2026-04-02", "2026-04-03",
        "2026-04-04", "2026-04-05" };
    const QStringList winterWeek { "2026-10-19", "2026-10-20", "2026-10-21", "2026-10-22", "2026-10-23",
        "2026-10-24", "2026-10-25" };
    QTest::newRow("week holding the short day") << "2026-03-25 10:00" << false << 0 << summerWeek;
    QTest::newRow("forward over the short day") << "2026-03-25 10:00" << false << 1 << afterSummer;
    QTest::newRow("back over the short day") << "2026-04-01 10:00" << false << -1 << summerWeek;
    QTest::newRow("week holding the long day") << "2026-10-21 10:00" << false << 0 << winterWeek;
    QTest::newRow("back over the long day") << "2026-10-28 10:00" << false << -1 << winterWeek;
    // In day mode one step moves a single day; the 00:30 row checks that stepping back from just
    // after midnight still lands on the previous whole day.
    QTest::newRow("day after the short day") << "2026-03-29 10:00" << true << 1 << QStringList { "2026-03-30" };
    QTest::newRow("day before the long day") << "2026-10-26 00:30" << true << -1 << QStringList { "2026-10-25" };
}

void TestWeekView::stepsByWholeDays()
{
    QFETCH(QString, now);
    QFETCH(bool, dayOnly);
    QFETCH(int, delta);
    QFETCH(QStringList, dates);

    WeekViewState view;
    // With ticking off the present stays exactly what setNow gives, so no timer can move it during
    // the test.
    view.setTicking(false);
    view.setShowWeekend(true);
    view.setDayOnly(dayOnly);
    view.setNow(at(now));
    // The setters run before componentComplete, so the first plan is built with all of them in
    // force.
    view.componentComplete();
    view.step(delta);

    QCOMPARE(shownDates(view.plan()), dates);
    // Whatever the delta, the anchor stays at midnight: stepping over a day of unusual length must
    // not leave an hour's offset.
    QCOMPARE(view.anchor().time(), QTime(0, 0));
    // Only the unstepped view shows the present range, and goToday must bring any stepped view
    // back to it.
    QCOMPARE(view.isCurrent(), delta == 0);
    view.goToday();
    QVERIFY(view.isCurrent());
}

void TestWeekView::switchingDayAndWeekKeepsTheShownDay()
{
    WeekViewState view;
    view.setTicking(false);
    view.setNow(at("2026-03-25 10:00"));
    // With weeks starting on day 7, the week around the Wednesday clock is anchored three days
    // earlier, on the Sunday, as the checks below show.
    view.setWeekStartsOn(7);
    view.componentComplete();
    // From the present week to the present day, and back.
    view.setDayOnly(true);
    QCOMPARE(view.anchor(), at("2026-03-25 00:00"));
    view.setDayOnly(false);
    QCOMPARE(view.anchor(), at("2026-03-22 00:00"));

    // One step back in week mode moves the anchor by a whole seven days.
    view.step(-1);
    QCOMPARE(view.anchor(), at("2026-03-15 00:00"));

    // Entering day mode from a stepped week shows the week's first day; three day steps later,
    // leaving day mode anchors on the week that holds the shown day, which here is the same week.
    view.setDayOnly(true);
    QCOMPARE(view.anchor(), at("2026-03-15 00:00"));
    view.step(3);
    view.setDayOnly(false);
    QCOMPARE(view.anchor(), at("2026-03-15 00:00"));
    // A week from Sunday without the weekend shows Monday to Friday.
    QCOMPARE(view.plan().days().size(), 5);
}

void TestWeekView::currentRangeFollowsTheClock()
{
    WeekViewState view;
    view.setTicking(false);
    view.setNow(at("2026-03-29 23:59"));
    view.componentComplete();
    // One minute before the week ends, the shown week still counts as current.
    QVERIFY(view.isCurrent());
    // Past Sunday midnight the shown week is no longer the present one, until asked.
    view.setNow(at("2026-03-30 00:01"));
    QVERIFY(!view.isCurrent());
    // The anchor stays on the old week: advancing the clock alone did not move the shown range.
    QCOMPARE(view.anchor(), at("2026-03-23 00:00"));
    view.goToday();
    QCOMPARE(view.anchor(), at("2026-03-30 00:00"));
}

void TestWeekView::ticksKeepAnUnchangedLayout()
{
    WeekViewState view;
    view.setTicking(false);
    view.setNow(at("2026-03-25 08:00"));
    view.componentComplete();
    // The spies record only emissions from here on, so the counts below measure just the later
    // calls.
    QSignalSpy planSpy(&view, &WeekViewState::planChanged);
    QSignalSpy runningSpy(&view, &WeekViewState::runningChanged);

    // Nothing placed changes in a minute: the blocks stay as they are.
    view.setNow(at("2026-03-25 08:01"));
    QCOMPARE(planSpy.count(), 0);
    QCOMPARE(runningSpy.count(), 0);

    view.step(1);
    // A step changes the shown days, so exactly one planChanged follows it.
    QCOMPARE(planSpy.count(), 1);
}

void TestWeekView::titles_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("showWeekend");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("grid");

    // Each row holds two forms: rangeTitle uses an en dash and names the month once when both ends
    // share it, gridTitle repeats the month and uses a hyphen.
    QTest::newRow("one month") << "2025-03-10 00:00" << 7 << true << "Mar 10 – 16" << "Mar 10 - Mar 16";
    QTest::newRow("two months") << "2025-04-28 00:00" << 7 << true << "Apr 28 – May 4" << "Apr 28 - May 4";
    // With the weekend hidden the last shown day is Friday, four days after the Monday start.
    QTest::newRow("weekend hidden") << "2025-03-10 00:00" << 7 << false << "Mar 10 – 14" << "Mar 10 - Mar 14";
    // A single-day plan names its weekday; gridTitle gets the day form only when told the view is
    // day-only.
    QTest::newRow("one day") << "2025-03-12 00:00" << 1 << false << "Wednesday 12 Mar" << "Wednesday, Mar 12";
}

void TestWeekView::titles()
{
    QFETCH(QString, start);
    QFETCH(int, days);
    QFETCH(bool, showWeekend);
    QFETCH(QString, range);
    QFETCH(QString, grid);

    // Apart from start, day count and weekend flag, every row passes the same inputs: two empty
    // arguments and the start repeated.
    const WeekPlan plan = buildWeek({}, at(start), {}, at(start), days, showWeekend);
    QCOMPARE(WeekViewText::rangeTitle(plan), range);
    QCOMPARE(WeekViewText::gridTitle(plan, days == 1), grid);
}

void TestWeekView::banner_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("more");
    QTest::addColumn<QString>("line");

    // Due 17:00 with the clock at 15:55 leaves 65 minutes, written as 1 hour 5 minutes; at
    // 16:59:30 only 30 seconds remain, which reads as under a minute.
    QTest::newRow("one running") << "2025-03-12 15:55" << 0 << "due 17:00 · 1 hour 5 minutes left";
    QTest::newRow("three running") << "2025-03-12 16:30" << 2 << "due 17:00 · 30 minutes left   +2 more running";
    QTest::newRow("under a minute") << "2025-03-12 16:59:30" << 0 << "due 17:00 · under a minute left";

    // These checks need no rows, so they sit in the data function and run once instead of once per
    // row.
    QCOMPARE(WeekViewText::deadlineCount(1), QString("1 deadline"));
    QCOMPARE(WeekViewText::deadlineCount(0), QString("0 deadlines"));
}

void TestWeekView::banner()
{
    QFETCH(QString, now);
    QFETCH(int, more);
    QFETCH(QString, line);

    // Every row uses the same 90-minute task due at 17:00; only the clock and the count of other
    // running tasks differ.
    const PlacedTask placed
        = placedTask(R"({"id":1,"title":"Write","due_date":"2025-03-12","due_time":"17:00","estimated_minutes":90})");
    // The whole banner line is the due text directly followed by the "more" text; a count of zero
    // adds nothing.
    QCOMPARE(WeekViewText::bannerDue(placed, at(now)) + WeekViewText::bannerMore(more), line);
}

void TestWeekView::blockTexts_data()
{
    QTest::addColumn<PlacedTask>("placed");
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<bool>("late");

    // A 90-minute estimate places the block from 14:00 up to the 15:30 due time, which holds the
    // 15:00 clock, so it reads as running.
    QTest::newRow("timed task")
        << placedTask(R"({"id":1,"title":"Write report","due_date":"2025-03-12","due_time":"15:30","estimated_minutes":90})")
        << "14:00 - 15:30" << "Write report, 14:00 to 15:30, running now" << false;
    // Without an estimate the block covers the half hour before the due time and the times text
    // writes the end with a ~; due at 09:00, it is late at 15:00.
    QTest::newRow("no estimate") << placedTask(R"({"id":1,"title":"Call","due_date":"2025-03-12","due_time":"09:00"})")
                                 << "08:30 ~09:00" << "Call, 08:30 to 09:00, late" << true;
    // A date without a time gives the 16:30 ~17:00 block and reads as having no time; it is not
    // late at 15:00 because 17:00 has not passed.
    QTest::newRow("no due time") << placedTask(R"({"id":1,"title":"Pay","due_date":"2025-03-12"})")
                                 << "16:30 ~17:00" << "Pay, no time, by 17:00" << false;
    // A completed task reads as done and is not late, even though its due time passed a day
    // earlier.
    QTest::newRow("done and late")
        << placedTask(R"({"id":1,"title":"Old","due_date":"2025-03-11","due_time":"09:00","completed":true})")
        << "08:30 ~09:00" << "Old, 08:30 to 09:00, done" << false;
    // Timed events arrive in UTC and read in local time.
    const CalendarEvent standup = calendarEvent(
        R"({"id":1,"summary":"Standup","starts_at":"2025-03-12T13:45:00Z","ends_at":"2025-03-12T14:00:00Z"})");
    // The window is built straight from the event's start and end in milliseconds; the expected
    // 14:45 from a 13:45Z start holds only where local time is one hour ahead of UTC on that day.
    QTest::newRow("event in UTC") << PlacedTask(standup,
        TaskWindow(standup.startsAt().toMSecsSinceEpoch(), standup.endsAt().toMSecsSinceEpoch(), 15, false, false))
                                  << "14:45 - 15:00" << "Standup, 14:45 to 15:00, calendar event" << false;
}

void TestWeekView::blockTexts()
{
    QFETCH(PlacedTask, placed);
    QFETCH(QString, times);
    QFETCH(QString, spoken);
    QFETCH(bool, late);

    // One fixed clock serves all rows: 15:00 on the day most of them are due.
    const QDateTime now = at("2025-03-12 15:00");
    QCOMPARE(TimelineFacts::timesText(placed.window()), times);
    QCOMPARE(TimelineFacts::spoken(placed, now), spoken);
    QCOMPARE(TimelineFacts::isLate(placed, now), late);
}

void TestWeekView::openingAndZoom()
{
    // A day busy from 09:00 to 11:00 fills a 600-pixel area: 240 pixels an hour, opened at 08:45.
    const MinuteRange window(8 * 60 + 45, 11 * 60 + 15);
    // The range 08:45 to 11:15 spans 2.5 hours, and 600 / 2.5 = 240 pixels an hour.
    QCOMPARE(WeekGridMetrics::fillingHourHeight(window, 600), 240.0);
    // Opening at 08:45 with 240 pixels an hour scrolls 8.75 × 240 = 2100 pixels, under the 24 ×
    // 240 − 600 = 5160 that the content allows.
    QCOMPARE(WeekGridMetrics::scrollToMinute(window.first(), 240, 24 * 240 - 600), 8.75 * 240);
    // An empty range does not divide by zero; it gives 600, the same height heldHourHeight caps at
    // below.
    QCOMPARE(WeekGridMetrics::fillingHourHeight(MinuteRange(600, 600), 600), 600.0);
    // A whole day in 100 pixels would be about 4.2 pixels an hour; the result is raised to 14.
    QCOMPARE(WeekGridMetrics::fillingHourHeight(MinuteRange(0, 1440), 100), 14.0);

    // heldHourHeight keeps a height between 14 and 600: 700 comes back as 600, and about 10.7
    // comes back as 14.
    QCOMPARE(WeekGridMetrics::heldHourHeight(500 * 1.4), 600.0);
    QCOMPARE(WeekGridMetrics::heldHourHeight(15 / 1.4), 14.0);
    // The hour under the focus stays in place: 10:00 at 56 pixels is 300 pixels down at 120.
    QCOMPARE(WeekGridMetrics::zoomScroll(560 - 100, 100, 56, 120, 24 * 120 - 500), 1200.0 - 100);
    // A limit of zero holds the result at zero.
    QCOMPARE(WeekGridMetrics::zoomScroll(0, 0, 56, 14, 0), 0.0);

    // 13:30 at 56 pixels an hour is 13.5 × 56 = 756 pixels; the line's top sits one pixel above
    // that.
    QCOMPARE(WeekGridMetrics::nowLineTop(at("2025-03-12 13:30"), 56), 13.5 * 56 - 1);
    // Below a width of 520 the ruler is 26 pixels wide; from 520 on it widens to 46.
    QCOMPARE(WeekGridMetrics::rulerWidth(519), 26.0);
    QCOMPARE(WeekGridMetrics::rulerWidth(520), 46.0);
}

void TestWeekView::hourLabels()
{
    // The 26-pixel ruler writes bare hour numbers, while the 46-pixel one adds :00.
    QCOMPARE(HourRuler::label(0, 26), QString("0"));
    QCOMPARE(HourRuler::label(23, 26), QString("23"));
    QCOMPARE(HourRuler::label(0, 46), QString("0:00"));
    QCOMPARE(HourRuler::label(13, 46), QString("13:00"));
}

namespace {

QStringList requestPaths(const RecordingServer &server)
{
    // Paths of every request the server received, in arrival order, for membership checks.
    QStringList paths;
    for (const auto &request : server.requests())
        paths.append(request.path);
    return paths;
}

} // namespace

void TestWeekView::eventsBeyondTheLoadedRange()
{
    RecordingServer server;
    // The range the provider loads before the view exists; the first shown week lies inside it, so
    // its event needs no request of its own.
    const QString loaded = "/api/calendar-events/?from=2026-03-04&to=2026-05-10";
    const QString june = "/api/calendar-events/?from=2026-06-01&to=2026-06-07";
    server.on("GET", loaded, { 200, oneEvent("Loaded", "2026-03-25T08:00:00Z", "2026-03-25T09:00:00Z") });
    server.on("GET", june, { 200, oneEvent("Fetched", "2026-06-03T08:00:00Z", "2026-06-03T09:00:00Z") });
    QNetworkAccessManager network;
    MemorySecureStore secureStore;
    MemorySharedStore sharedStore;
    SettingsService settings(&sharedStore);
    ApiClient api(&network, &secureStore, server.base());
    TodoProvider todos(&api, &settings);
    // awaitTask blocks until the load finishes, so its single request is already recorded when the
    // view is made.
    awaitTask(todos.loadEvents(at("2026-03-04 12:00"), at("2026-05-10 12:00")));

    WeekViewState view;
    view.setTicking(false);
    view.setNow(at("2026-03-25 08:00"));
    // The source is connected before componentComplete, so the first plan already holds the loaded
    // event.
    view.setSource(&todos);
    view.componentComplete();
    QCOMPARE(eventSummaries(view.plan()), QStringList { "Loaded" });

    // Within the loaded range nothing more is asked; beyond it, each shown week is, and only
    // the answer for the week shown last counts.
    for (int week = 0; week < 6; ++week)
        view.step(1);
    // Six weekly steps stay inside the loaded range (the sixth week ends on its last day), so only
    // the initial load's request is on record.
    QCOMPARE(server.requests().size(), 1);
    for (int week = 0; week < 4; ++week)
        view.step(1);
    // Four more steps leave the range and each new week asks once, so 1 + 4 = 5 requests; the
    // fourth week is the one the second route answers, and QTRY waits for that answer to reach the
    // plan.
    QTRY_COMPARE(eventSummaries(view.plan()), QStringList { "Fetched" });
    QCOMPARE(server.requests().size(), 5);
    // Requests in flight together may reach the server in any order.
    QVERIFY(requestPaths(server).contains(june));

    // The loaded events renewed (the list's poll): the shown week's are asked for again.
    server.clearRequests();
    // Reloading the same range makes the view ask again for its out-of-range week, so two requests
    // follow: the reload and that refetch.
    awaitTask(todos.loadEvents(at("2026-03-04 12:00"), at("2026-05-10 12:00")));
    QTRY_COMPARE(server.requests().size(), 2);
    QVERIFY(requestPaths(server).contains(june));

    // Back in range without asking.
    server.clearRequests();
    view.goToday();
    QCOMPARE(eventSummaries(view.plan()), QStringList { "Loaded" });
    // goToday returns to a week inside the loaded range; the 50 ms wait gives any stray request
    // time to arrive before checking that none did.
    QTest::qWait(50);
    QCOMPARE(server.requests().size(), 0);
}

// A GUI-less main is enough here: the view state needs an event loop and networking but no
// windows.
QTEST_GUILESS_MAIN(TestWeekView)
#include "test_week_view.moc"
