/*
 * Turns a placed timeline item and the present moment into the colours, flags and texts the
 * timeline's blocks, chips, day heads and undated cards use. Every function is static and keeps no
 * state, so QML can call them from bindings. The predicates isLate, isRunning and isToday feed
 * chipColour, spoken and spokenDay. Where an item carries an event, the event's data wins over the
 * task's. An item with neither falls back to slate, and its spoken text can hold nothing but
 * "running now".
 */
#include "views/timeline_facts.h"

#include "views/english_dates.h"

#include <QLocale>
#include <QStringList>

namespace {

constexpr QRgb alert = 0xFFF43F5E;
constexpr QRgb slate = 0xFF94A3B8;

QString clockText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("HH:mm"));
}

} // namespace

// Order decides the source: an event's colour first, then the task's group colour, and slate only
// when the item holds neither.
QColor TimelineFacts::colour(const PlacedTask &placed)
{
    if (placed.event())
        return placed.event()->colour();
    return placed.todo() ? placed.todo()->categoryColorValue() : QColor::fromRgba(slate);
}

// Any item without a task gets slate, events included. A task gets the alert colour only while it
// is late.
QColor TimelineFacts::chipColour(const PlacedTask &placed, const QDateTime &now)
{
    if (!placed.todo())
        return QColor::fromRgba(slate);
    return isLate(placed, now) ? QColor::fromRgba(alert) : placed.todo()->categoryColorValue();
}

bool TimelineFacts::isLate(const PlacedTask &placed, const QDateTime &now)
{
    return placed.todo() && ::isLate(*placed.todo(), now);
}

bool TimelineFacts::isRunning(const PlacedTask &placed, const QDateTime &now)
{
    return placed.window().contains(now);
}

bool TimelineFacts::isCompleted(const PlacedTask &placed)
{
    return placed.todo() && placed.todo()->completed();
}

bool TimelineFacts::canEdit(const PlacedTask &placed)
{
    return placed.todo() && placed.todo()->canEdit();
}

// Either assumption switches the separator. With 14:00 and 15:30 and an assumed length, the text
// reads "14:00 ~15:30", with no space after the tilde.
QString TimelineFacts::timesText(const TaskWindow &window)
{
    const bool assumed = window.timeAssumed() || window.lengthAssumed();
    return clockText(window.start()) + (assumed ? QStringLiteral(" ~") : QStringLiteral(" - "))
           + clockText(window.end());
}

// Parts are joined with ", ". A task with an assumed time says "no time, by 15:30" instead of a
// range. An item with neither an event nor a task adds only "running now", or gives an empty text.
QString TimelineFacts::spoken(const PlacedTask &placed, const QDateTime &now)
{
    const TaskWindow &window = placed.window();
    QStringList parts;
    if (placed.event()) {
        parts << placed.event()->summary();
        parts << (placed.event()->allDay() ? QStringLiteral("all day")
                                           : clockText(window.start()) + QStringLiteral(" to ") + clockText(window.end()));
        parts << QStringLiteral("calendar event");
    } else if (placed.todo()) {
        parts << placed.todo()->title();
        parts << (window.timeAssumed() ? QStringLiteral("no time, by ") + clockText(window.end())
                                       : clockText(window.start()) + QStringLiteral(" to ") + clockText(window.end()));
        if (placed.todo()->completed())
            parts << QStringLiteral("done");
        if (isLate(placed, now))
            parts << QStringLiteral("late");
    }
    // All-day events are never called running, even while their window holds now.
    if (isRunning(placed, now) && !(placed.event() && placed.event()->allDay()))
        parts << QStringLiteral("running now");
    return parts.join(QStringLiteral(", "));
}

// Uses englishDates() rather than QLocale(), then upper-cases "Wed" to "WED".
QString TimelineFacts::headWeekday(const QDateTime &day)
{
    return englishDates().toString(day.date(), QStringLiteral("ddd")).toUpper();
}

QString TimelineFacts::spokenDay(const QDateTime &day, const QDateTime &now)
{
    const QString text = englishDates().toString(day.date(), QStringLiteral("dddd, MMMM d"));
    return isToday(day, now) ? text + QStringLiteral(", today") : text;
}

bool TimelineFacts::isToday(const QDateTime &day, const QDateTime &now)
{
    // Compares calendar dates only, so any time on the same date counts as today.
    return day.date() == now.date();
}

QString TimelineFacts::undatedDetail(const Todo &todo)
{
    if (!todo.categoryName())
        return todo.priorityLabel();
    return todo.priorityLabel() + QStringLiteral(" · ") + *todo.categoryName();
}
