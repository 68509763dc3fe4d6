#pragma once

#include <QByteArray>

#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvory::server {

// Text that is not an iCalendar file.
class CalendarFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One event of a feed as it is stored: its own VCALENDAR text and the UTC seconds that bound all of
// its occurrences (no last end when it recurs forever).
struct ImportedEvent
{
    QByteArray component;
    qint64 firstStart = 0;
    std::optional<qint64> lastEnd;
};

// Splits an iCalendar file into its events. Cancelled events are left out; an event that moves or
// cancels one occurrence of a recurring event (RECURRENCE-ID) stands on its own, and that
// occurrence is excluded from the recurring event. A file cut short keeps its complete events.
// Throws CalendarFormatError when the text holds no VCALENDAR.
std::vector<ImportedEvent> importCalendar(const QByteArray &text);

} // namespace kelvory::server
