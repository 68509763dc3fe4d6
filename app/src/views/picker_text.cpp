/*
 * Reads dates and times typed into the pickers, and formats them back. parseDate tries the words
 * today and tomorrow, then formats with a four-digit year, then a two-digit year, then formats
 * without a year completed with today's year. parseTime matches one pattern with optional minutes
 * and an optional am or pm. parseDay, timeText and dateText wrap these for QML.
 */
#include "views/picker_text.h"

#include "views/english_dates.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>

QDate PickerText::parseDate(const QString &text, const QDate &today)
{
    const QString typed = text.simplified();
    const QString lower = typed.toLower();
    // The match is case-insensitive, and extra spaces were already folded by simplified().
    if (lower == QLatin1String("today"))
        return today;
    if (lower == QLatin1String("tomorrow"))
        return today.addDays(1);
    static const std::array<QString, 6> withYear { QStringLiteral("yyyy-M-d"), QStringLiteral("M/d/yyyy"),
                                                   QStringLiteral("MMM d yyyy"), QStringLiteral("d MMM yyyy"),
                                                   QStringLiteral("MMM d, yyyy"), QStringLiteral("ddd, MMM d yyyy") };
    for (const QString &format : withYear) {
        // The first format that gives a valid date wins. For example, "3/4/2026" reads as
        // M/d/yyyy, that is March 4.
        const QDate date = englishDates().toDate(typed, format);
        if (date.isValid())
            return date;
    }
    // A two-digit year is of this century.
    const QDate shortYear = englishDates().toDate(typed, QStringLiteral("M/d/yy"));
    if (shortYear.isValid())
        return shortYear.addYears(shortYear.year() < 2000 ? 100 : 0);
    static const std::array<QString, 4> withoutYear { QStringLiteral("MMM d"), QStringLiteral("d MMM"),
                                                      QStringLiteral("M/d"), QStringLiteral("ddd, MMM d") };
    for (const QString &format : withoutYear) {
        // For example, "Mar 4" typed in 2026 is read as "Mar 4 2026" with the format "MMM d yyyy".
        const QDate date = englishDates().toDate(typed + QStringLiteral(" %1").arg(today.year()), format + QStringLiteral(" yyyy"));
        if (date.isValid())
            return date;
    }
    return {};
}

QTime PickerText::parseTime(const QString &text)
{
    // A one- or two-digit hour, then optional two-digit minutes after an optional ':' or '.'.
    // "930" backtracks to hour 9 and minute 30, and "1430" gives 14:30.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})(?:[:.]?(\d{2}))?\s*(am|pm|a|p)?\.?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    const QString half = match.captured(3).toLower();
    if (!half.isEmpty()) {
        // With am or pm, the hour must be 1 to 12.
        if (hour < 1 || hour > 12)
            return {};
        // For example, 12 am gives 0, 12 pm gives 12 and 2 pm gives 14.
        hour = hour % 12 + (half.startsWith(u'p') ? 12 : 0);
    }
    // Without am or pm, an hour over 23 or minutes over 59 give an invalid QTime, so "25" does not
    // read.
    return QTime(hour, minute);
}

QDateTime PickerText::parseDay(const QString &text, const QDateTime &now)
{
    const QDate day = parseDate(text, now.date());
    return day.isValid() ? QDateTime(day, QTime(12, 0)) : QDateTime();
}

QString PickerText::dateText(const QDateTime &day)
{
    return day.isValid() ? day.date().toString(Qt::ISODate) : QString();
}

QString PickerText::timeText(const QString &text)
{
    const QTime time = parseTime(text);
    // For example, "2pm" gives "14:00".
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}
