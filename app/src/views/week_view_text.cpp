/*
 * Builds the plain English texts of the day and week bars, the banner of what runs now and the
 * full-screen heads as static functions over a WeekPlan or a PlacedTask. Every date passes through
 * englishDates(), so names of days and months come from that one formatter, and durations come
 * from spokenDuration().
 */
#include "views/week_view_text.h"

#include "models/durations.h"
#include "views/english_dates.h"

#include <QLocale>

namespace {


// Formats only the date part of `moment`, so its time of day never reaches the text.
QString dateText(const QDateTime &moment, const QString &format)
{
    return englishDates().toString(moment.date(), format);
}

} // namespace

QString WeekViewText::rangeTitle(const WeekPlan &plan)
{
    // An empty plan gives an empty title instead of reading first() of no days.
    if (plan.days().isEmpty())
        return {};
    if (plan.days().size() == 1)
        return dateText(plan.first(), QStringLiteral("dddd d MMM"));
    // The month alone is not enough: the year must match too, so a range whose months match in
    // different years keeps the long form. For 10 to 16 March this gives "Mar 10 – 16"; for 28
    // April to 4 May, "Apr 28 – May 4".
    const bool sameMonth = plan.first().date().month() == plan.end().date().month()
                           && plan.first().date().year() == plan.end().date().year();
    return dateText(plan.first(), QStringLiteral("MMM d")) + QStringLiteral(" – ")
           + dateText(plan.end(), sameMonth ? QStringLiteral("d") : QStringLiteral("MMM d"));
}

QString WeekViewText::gridTitle(const WeekPlan &plan, bool dayOnly)
{
    if (plan.days().isEmpty())
        return {};
    // The day form is picked by the caller's flag, not by the number of days in the plan as in
    // rangeTitle.
    if (dayOnly)
        return dateText(plan.first(), QStringLiteral("dddd, MMM d"));
    return dateText(plan.first(), QStringLiteral("MMM d")) + QStringLiteral(" - ")
           + dateText(plan.end(), QStringLiteral("MMM d"));
}

QString WeekViewText::deadlineCount(int count)
{
    // Only exactly 1 takes the singular, so 0 gives "0 deadlines".
    return QString::number(count) + (count == 1 ? QStringLiteral(" deadline") : QStringLiteral(" deadlines"));
}

QString WeekViewText::previousTip(bool dayOnly)
{
    return dayOnly ? QStringLiteral("Previous day") : QStringLiteral("Previous week");
}

QString WeekViewText::nextTip(bool dayOnly)
{
    return dayOnly ? QStringLiteral("Next day") : QStringLiteral("Next week");
}

QString WeekViewText::todayLabel(bool dayOnly)
{
    return dayOnly ? QStringLiteral("Today") : QStringLiteral("This week");
}

QString WeekViewText::bannerDue(const PlacedTask &placed, const QDateTime &now)
{
    const TaskWindow &window = placed.window();
    // The due time is the window's end in its own time spec; the minutes left are counted from
    // `now` by the window, then worded by spokenDuration.
    return QStringLiteral("due ") + window.end().toString(QStringLiteral("HH:mm")) + QStringLiteral(" · ")
           + spokenDuration(window.minutesLeft(now)) + QStringLiteral(" left");
}

QString WeekViewText::bannerMore(int more)
{
    // Zero or fewer gives an empty string, so the caller can append it unconditionally; 2 gives "
    // +2 more running".
    return more >= 1 ? QStringLiteral("   +") + QString::number(more) + QStringLiteral(" more running") : QString();
}

QString WeekViewText::timeLeft(const PlacedTask &placed, const QDateTime &now, int more)
{
    const QString left = spokenDuration(placed.window().minutesLeft(now)) + QStringLiteral(" left");
    return more >= 1 ? left + QStringLiteral("   +") + QString::number(more) + QStringLiteral(" more") : left;
}

QString WeekViewText::immersiveHead(const QDateTime &day, bool single)
{
    return englishDates().toString(day.date(), single ? QStringLiteral("dddd d MMMM") : QStringLiteral("ddd d"));
}

QString WeekViewText::itemTitle(const PlacedTask &placed)
{
    // An event's summary wins over a task's title; with neither the title is empty.
    if (placed.event())
        return placed.event()->summary();
    return placed.todo() ? placed.todo()->title() : QString();
}
