/*
 * Stateless arithmetic for the QML week grid. Geometry calls forward to the free functions of the
 * same names, hour heights are clamped to the zoom limits, and scroll offsets are held between 0
 * and maxScroll. Keyboard navigation lists every timed item of the shown days by start time and
 * finds items by the keys VisibleBlocks::keyOf makes, so a key taken from one plan still names its
 * item in the next.
 */
#include "views/week_grid_metrics.h"

#include "views/visible_blocks.h"

#include <algorithm>
#include <cmath>
#include <vector>

BlockGeometry WeekGridMetrics::blockGeometry(const DayPlan &day, const PlacedTask &placed, double hourHeight)
{
    // The leading :: picks the free function; unqualified, the name would find this static member
    // and call itself.
    return ::blockGeometry(day, placed, hourHeight);
}

double WeekGridMetrics::allDayHeight(const WeekPlan &plan)
{
    return ::allDayHeight(plan);
}

MinuteRange WeekGridMetrics::openingWindow(const WeekPlan &plan)
{
    return ::openingWindow(plan);
}

double WeekGridMetrics::fillingHourHeight(const MinuteRange &window, double available)
{
    const int minutes = window.last() - window.first();
    // An empty or reversed window gives the tallest hour instead of dividing by zero.
    if (minutes <= 0)
        return tallestHourHeight;
    // Example: a 480-minute window in 600 pixels gives 600 / 8 = 75 pixels per hour, inside
    // 14..600.
    return heldHourHeight(available / (minutes / 60.0));
}

double WeekGridMetrics::heldHourHeight(double hourHeight)
{
    return std::clamp(hourHeight, shortestHourHeight, tallestHourHeight);
}

double WeekGridMetrics::zoomScroll(double scroll, double focus, double before, double after, double maxScroll)
{
    // The fractional hour under the focus point at the old height; times the new height it is that
    // hour's new position, and subtracting focus keeps it still on screen. Example: scroll 300,
    // focus 100 and before 50 give hour 8; with after 100 the offset is 700.
    const double anchorHour = (scroll + focus) / before;
    // max(0, maxScroll) keeps clamp's bounds in order when the content is shorter than the view
    // and maxScroll is negative.
    return std::clamp(anchorHour * after - focus, 0.0, std::max(0.0, maxScroll));
}

double WeekGridMetrics::scrollToMinute(int minute, double hourHeight, double maxScroll)
{
    return std::clamp(minute / 60.0 * hourHeight, 0.0, std::max(0.0, maxScroll));
}

double WeekGridMetrics::nowLineTop(const QDateTime &now, double hourHeight)
{
    const QTime time = now.toLocalTime().time();
    // Seconds are dropped, so the line moves once a minute. Example: 14:30 at 60 pixels per hour
    // gives 870 - 1 = 869.
    return (time.hour() * 60 + time.minute()) / 60.0 * hourHeight - 1;
}

double WeekGridMetrics::rulerWidth(double windowWidth)
{
    return windowWidth < 520 ? 26 : 46;
}

int WeekGridMetrics::snapStep(double hourHeight)
{
    return hourHeight >= 60 ? 5 : 15;
}

int WeekGridMetrics::snap(double minutes, double hourHeight)
{
    const int step = snapStep(hourHeight);
    // Example at 40 pixels per hour (step 15): 37 minutes gives round(2.47) = 2, so 30; 37.5 gives
    // round(2.5) = 3, so 45.
    return int(std::round(minutes / step)) * step;
}

QDateTime WeekGridMetrics::timeOnDay(const QDateTime &day, int minute)
{
    // Whole days in `minute` move the date and the remainder sets the clock: 1500 gives the next
    // day at 01:00.
    const QDate date = day.date().addDays(minute / (24 * 60));
    const int rest = minute % (24 * 60);
    // Built from date and time alone, so the result is local wall-clock time on that date.
    return QDateTime(date, QTime(rest / 60, rest % 60));
}

QString WeekGridMetrics::minuteClock(int minute)
{
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

QString WeekGridMetrics::blockKey(const PlacedTask &placed)
{
    return VisibleBlocks::keyOf(placed);
}

namespace {

struct TimeOrderEntry
{
    qint64 start;
    int day;
    // Points into the plan passed in, which must outlive the entries; `day` indexes plan.days() so
    // the caller can reach that day's geometry.
    const PlacedTask *placed;
};

// The timed items of every shown day, by start time (stable: a day's own order among equals).
std::vector<TimeOrderEntry> inTimeOrder(const WeekPlan &plan)
{
    std::vector<TimeOrderEntry> entries;
    for (int day = 0; day < plan.days().size(); ++day) {
        for (const PlacedTask &placed : plan.days().at(day).timed())
            entries.push_back({ placed.window().startMs(), day, &placed });
    }
    // Stable, so items with the same start keep day order, then their order within a day, and
    // stepping through them is repeatable.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimeOrderEntry &a, const TimeOrderEntry &b) { return a.start < b.start; });
    return entries;
}

} // namespace

QVariantMap WeekGridMetrics::stepInTime(const WeekPlan &plan, const QString &key, int step, double hourHeight)
{
    const std::vector<TimeOrderEntry> entries = inTimeOrder(plan);
    // A linear search, computing each entry's key afresh.
    const auto from = std::find_if(entries.cbegin(), entries.cend(),
                                   [&](const TimeOrderEntry &entry) { return VisibleBlocks::keyOf(*entry.placed) == key; });
    if (from == entries.cend())
        return {};
    // Example: the item at position 3 with step -1 goes to position 2; a step past either end
    // yields an empty map.
    const auto at = (from - entries.cbegin()) + step;
    if (at < 0 || at >= qsizetype(entries.size()))
        return {};
    const TimeOrderEntry &to = entries.at(at);
    // Measured in the target's own day, whose timed list holds it.
    const BlockGeometry geometry = ::blockGeometry(plan.days().at(to.day), *to.placed, hourHeight);
    return { { QStringLiteral("day"), to.day }, { QStringLiteral("key"), VisibleBlocks::keyOf(*to.placed) },
        { QStringLiteral("top"), geometry.top() }, { QStringLiteral("height"), geometry.height() } };
}

QString WeekGridMetrics::tabStop(const WeekPlan &plan, const QString &focusedKey)
{
    QString first;
    qint64 firstStart = 0;
    for (const DayPlan &day : plan.days()) {
        for (const PlacedTask &placed : day.timed()) {
            const QString key = VisibleBlocks::keyOf(placed);
            // The focused key returns as soon as it is met; an empty or vanished one falls through
            // to the earliest item.
            if (!focusedKey.isEmpty() && key == focusedKey)
                return key;
            const qint64 start = placed.window().startMs();
            // Only a strictly earlier start replaces the candidate, so among equal starts the
            // first met in day order wins.
            if (first.isEmpty() || start < firstStart) {
                first = key;
                firstStart = start;
            }
        }
    }
    return first;
}
