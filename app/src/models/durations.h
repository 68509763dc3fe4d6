#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// Text that reads as no length of time, or as one outside what a task may take. The message is
// worded for the person and is shown as it stands.
class DurationFormatError : public std::runtime_error
{
public:
    explicit DurationFormatError(const QString &message);

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Reads an estimate typed as free text: a clock form ("1:30") or one or more number-and-unit
// terms ("1h 30m", "90", "1,5 hours", "2d"). Empty or blank text gives none. The unit form must
// come to 1 to 10080 minutes (a week); the clock form is not limited. Throws DurationFormatError.
std::optional<qint64> parseDuration(const QString &text);

// The compact form shown on tiles: "1d 2h 30m", parts that are zero left out. None, zero or a
// negative number gives the empty text.
QString formatDuration(std::optional<qint64> minutes);

// The spoken form of the time left of a running task: "1 hour 30 minutes", "under a minute".
// Counts hours only, never days.
QString spokenDuration(qint64 minutes);
