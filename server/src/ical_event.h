#pragma once

#include "ical_handles.h"
#include "ical_times.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace kelvory::server {

// One occurrence of an event. Timed occurrences are UTC instants; all-day ones run from the local
// midnight that starts their first day to the one that ends their last.
struct EventOccurrence
{
    QDateTime startsAt;
    QDateTime endsAt;
};

// One VEVENT inside a VCALENDAR that also holds the VTIMEZONEs it names, as calendar feeds store
// each event. Reads the event's times once and expands its RRULEs, less its EXDATEs, on request.
class IcalEvent
{
public:
    // Nothing when the calendar holds no VEVENT with a valid DTSTART.
    static std::optional<IcalEvent> fromCalendar(IcalComponentPtr calendar);
    static std::optional<IcalEvent> fromText(const QByteArray &text);

    QByteArray text() const { return icalText(m_calendar.get()); }
    // UID and RECURRENCE-ID together: what names this event within its feed across refreshes.
    QByteArray identity() const;
    std::optional<QString> summary() const;
    std::optional<QString> location() const;
    bool allDay() const { return icaltime_is_date(m_start) != 0; }

    // UTC seconds of the first start and of the last end; no last end when it recurs forever.
    qint64 firstStart() const { return utcSeconds(m_start); }
    std::optional<qint64> lastEnd() const;

    // The occurrences that overlap the local days `first` to `last` (both included), in start order.
    std::vector<EventOccurrence> occurrencesOn(QDate first, QDate last) const;

private:
    IcalEvent(IcalComponentPtr calendar, icalcomponent *event);

    qint64 endSeconds(const icaltimetype &start) const;
    EventOccurrence occurrenceAt(const icaltimetype &start) const;
    bool isExcluded(const icaltimetype &start) const;
    std::vector<icalrecurrencetype> rules() const;

    IcalComponentPtr m_calendar;
    icalcomponent *m_event = nullptr;
    icaltimetype m_start {};
    // Timed events last this many seconds, all-day events this many days.
    qint64 m_length = 0;
    std::vector<icaltimetype> m_exclusions;
};

} // namespace kelvory::server
