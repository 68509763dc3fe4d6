#pragma once

#include "calendar/ical_handles.h"
#include "calendar/ical_times.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <optional>
#include <vector>

namespace kelvory::server {

// One occurrence of an event. Timed occurrences are UTC instants; all-day ones run from the
// midnight that starts their first day to the one that ends their last, in the local zone.
struct EventOccurrence
{
    QDateTime startsAt;
    QDateTime endsAt;
};

// The occurrences of an event within a range, the earliest first; `cut` when there were more than
// were asked for (or than the expansion would walk), and the later ones were left out.
struct Occurrences
{
    std::vector<EventOccurrence> list;
    bool cut = false;
};

// One VEVENT inside a VCALENDAR that also holds the VTIMEZONEs it names, as calendar feeds store
// each event. Floating times and dates are read in `localZone`. Expands DTSTART, RDATEs and RRULEs,
// less EXDATEs, on request.
class IcalEvent
{
public:
    // Nothing when the calendar holds no VEVENT with a valid DTSTART.
    static std::optional<IcalEvent> fromCalendar(IcalComponentPtr calendar, const QTimeZone &localZone);
    static std::optional<IcalEvent> fromText(const QByteArray &text, const QTimeZone &localZone);

    QByteArray text() const { return icalText(m_calendar.get()); }
    // UID and RECURRENCE-ID together: what names this event within its feed across refreshes.
    QByteArray identity() const;
    std::optional<QString> summary() const;
    std::optional<QString> location() const;
    bool allDay() const { return icaltime_is_date(m_start) != 0; }

    // UTC seconds of the first start and of the last end; no last end when it recurs forever (or
    // further than is worth walking to find out).
    qint64 firstStart() const { return utcSeconds(m_start, m_zone); }
    std::optional<qint64> lastEnd() const;

    // The first `limit` occurrences that overlap the local days `first` to `last` (both included),
    // in start order.
    Occurrences occurrencesOn(QDate first, QDate last, std::size_t limit) const;

private:
    // An extra start from an RDATE, with its own end when the RDATE is a period.
    struct ExtraStart
    {
        icaltimetype start;
        std::optional<icaltimetype> end;
    };

    IcalEvent(IcalComponentPtr calendar, icalcomponent *event, const QTimeZone &localZone);

    qint64 endSeconds(const icaltimetype &start) const;
    EventOccurrence occurrence(const icaltimetype &start, qint64 endSeconds) const;
    bool isExcluded(const icaltimetype &start) const;
    std::vector<icalrecurrencetype> rules() const;

    IcalComponentPtr m_calendar;
    icalcomponent *m_event = nullptr;
    QTimeZone m_zone;
    icaltimetype m_start {};
    // Timed events last this many seconds, all-day events this many days.
    qint64 m_length = 0;
    std::vector<icaltimetype> m_exclusions;
    std::vector<ExtraStart> m_extraStarts;
};

} // namespace kelvory::server
