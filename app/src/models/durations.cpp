/*
 * Converts task estimates between typed text and minutes. parseDuration tries the clock form
 * first, then checks the whole text against the unit form before summing its terms, so text that
 * is only partly readable is rejected outright. formatDuration and spokenDuration turn minutes
 * back into text for display.
 */
#include "models/durations.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 minutesPerHour = 60;
constexpr qint64 minutesPerDay = 24 * minutesPerHour;
constexpr qint64 longestEstimate = 7 * minutesPerDay;

// One term of the unit form: a number, optional blanks and an optional unit word
// (d, day, days; h, hr, hrs, hour, hours; m, min, mins, minute, minutes).
// Possessive, so a long run of digits that fails to match is not retried split every way.
constexpr char number[] = R"(\d++(?:\.\d++)?+)";
// Each unit accepts only its listed spellings. The unit may be left out, and a bare number then
// counts as minutes.
constexpr char unitWord[] = R"((?:d(?:ays?)?|h(?:(?:ou)?rs?)?|m(?:in(?:ute)?s?)?)?)";

const QRegularExpression &clockForm()
{
    // Minutes must be two digits from 00 to 59, so "1:5" and "1:75" fall through to the unit form,
    // where the colon makes them unreadable.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+):([0-5]\d)$)"));
    return pattern;
}

const QRegularExpression &unitForm()
{
    static const QRegularExpression pattern = [] {
        const QString term = QStringLiteral("%1\\s*%2").arg(QLatin1String(number), QLatin1String(unitWord));
        // The whole text must be one term followed by any number of further terms, with optional
        // blanks between them: "1h30" is two terms.
        return QRegularExpression(QStringLiteral("^%1(?:\\s*%1)*$").arg(term));
    }();
    return pattern;
}

const QRegularExpression &unitTerm()
{
    static const QRegularExpression pattern(
        QStringLiteral("(%1)\\s*(%2)").arg(QLatin1String(number), QLatin1String(unitWord)));
    return pattern;
}

DurationFormatError unreadable(const QString &typed)
{
    return DurationFormatError(QStringLiteral("Could not read \"%1\" as a length of time.").arg(typed));
}

QString plural(qint64 count, const QString &unit)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(unit, count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

DurationFormatError::DurationFormatError(const QString &message) :
    std::runtime_error(message.toStdString()), m_message(message)
{
}

std::optional<qint64> parseDuration(const QString &text)
{
    // Commas become points so that "1,5" reads as 1.5, and lower-casing lets "2H" match.
    const QString normalised = text.trimmed().toLower().replace(QLatin1Char(','), QLatin1Char('.'));
    if (normalised.isEmpty())
        return std::nullopt;

    if (const auto clock = clockForm().match(normalised); clock.hasMatch()) {
        bool readable = false;
        const qint64 hours = clock.capturedView(1).toLongLong(&readable);
        // Hours too large for a number are no length of time either.
        if (!readable || hours > (std::numeric_limits<qint64>::max() - 59) / minutesPerHour)
            throw unreadable(text);
        // "1:30" gives 90. The bound checked above keeps hours * 60 + 59 within qint64.
        return hours * minutesPerHour + clock.capturedView(2).toLongLong();
    }

    if (!unitForm().match(normalised).hasMatch())
        throw unreadable(text);

    double total = 0;
    auto terms = unitTerm().globalMatch(normalised);
    while (terms.hasNext()) {
        const auto term = terms.next();
        const double number = term.capturedView(1).toDouble();
        const QStringView unit = term.capturedView(2);
        // Units are told apart by their first letter: d for days, h for hours, and m or no unit
        // for minutes. "1.5 hours" adds 90.
        if (unit.startsWith(QLatin1Char('d')))
            total += number * double(minutesPerDay);
        else if (unit.startsWith(QLatin1Char('h')))
            total += number * double(minutesPerHour);
        else
            total += number;
    }

    // std::round takes halves away from zero: 0.5 minutes is 1.
    const double rounded = std::round(total);
    // "0.4m" rounds to 0 and is refused here.
    if (rounded < 1)
        throw DurationFormatError(QStringLiteral("A task takes more than no time at all."));
    // "8d" sums to 11520 minutes, over the 10080 of a week.
    if (rounded > double(longestEstimate))
        throw DurationFormatError(QStringLiteral("That is longer than a week. Split it into smaller tasks."));
    return qint64(rounded);
}

QString formatDuration(std::optional<qint64> minutes)
{
    if (!minutes || *minutes <= 0)
        return {};
    // 1590 minutes gives 1 day, 2 hours and 30 minutes, shown as "1d 2h 30m"; 1440 gives just
    // "1d".
    const qint64 days = *minutes / minutesPerDay;
    const qint64 hours = *minutes % minutesPerDay / minutesPerHour;
    const qint64 rest = *minutes % minutesPerHour;
    QStringList parts;
    if (days > 0)
        parts << QStringLiteral("%1d").arg(days);
    if (hours > 0)
        parts << QStringLiteral("%1h").arg(hours);
    if (rest > 0 || parts.isEmpty())
        parts << QStringLiteral("%1m").arg(rest);
    return parts.join(QLatin1Char(' '));
}

QString spokenDuration(qint64 minutes)
{
    if (minutes < 1)
        return QStringLiteral("under a minute");
    // Hours are not folded into days: 1500 minutes reads "25 hours", and 61 reads "1 hour 1
    // minute".
    const qint64 hours = minutes / minutesPerHour;
    const qint64 rest = minutes % minutesPerHour;
    QStringList parts;
    if (hours > 0)
        parts << plural(hours, QStringLiteral("hour"));
    if (rest > 0)
        parts << plural(rest, QStringLiteral("minute"));
    return parts.join(QLatin1Char(' '));
}
