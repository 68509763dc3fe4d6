/*
 * Parses iCalendar text with libical and splits every VCALENDAR in it into one self-contained
 * VCALENDAR per event, carrying along the VTIMEZONEs that event names. importCalendar closes
 * truncated text, parses it, finds the calendars and hands each one to importEvents. importEvents
 * indexes the zones by TZID and the RECURRENCE-ID overrides by UID, then clones each event that is
 * not cancelled. Overrides lose their RRULE, and masters gain an EXDATE for each override. Each
 * wrapped clone is read by IcalEvent with floating times taken as UTC, and its bounds are widened
 * by two days.
 */
#include "calendar/calendar_import.h"

#include "calendar/ical_event.h"
#include "calendar/ical_handles.h"
#include "calendar/ical_truncation.h"

#include <QHash>
#include <QSet>

namespace kelvory::server {

namespace {

// Stored bounds are widened by this much, so that floating times and dates, read here as UTC and in
// the service's zone when listed, stay inside them whatever that zone is.
constexpr qint64 boundMargin = 2 * 24 * 60 * 60;

// The children are collected into a vector because importEvents walks the list of events twice.
std::vector<icalcomponent *> children(icalcomponent *parent, icalcomponent_kind kind)
{
    std::vector<icalcomponent *> result;
    for (icalcomponent *child = icalcomponent_get_first_component(parent, kind); child != nullptr;
         child = icalcomponent_get_next_component(parent, kind)) {
        result.push_back(child);
    }
    return result;
}

std::vector<icalcomponent *> calendarsIn(icalcomponent *root)
{
    // The parser's root is either a VCALENDAR itself or a container whose VCALENDAR children are
    // the calendars.
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        return { root };
    return children(root, ICAL_VCALENDAR_COMPONENT);
}

QSet<QByteArray> zonesNamedBy(icalcomponent *event)
{
    QSet<QByteArray> result;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); property != nullptr;
         property = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        // Any property carrying a TZID parameter contributes, such as DTSTART, EXDATE or
        // RECURRENCE-ID. The set holds each zone once, so each zone is cloned once.
        if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
            result.insert(icalparameter_get_tzid(tzid));
    }
    return result;
}

// An EXDATE for the occurrence that `recurrenceId` names, in the same zone.
icalproperty *exclusionFor(icalproperty *recurrenceId)
{
    const icaltimetype time = icalproperty_get_recurrenceid(recurrenceId);
    icalproperty *exclusion = icalproperty_new_exdate(time);
    if (icalparameter *tzid = icalproperty_get_first_parameter(recurrenceId, ICAL_TZID_PARAMETER))
        icalproperty_add_parameter(exclusion, icalparameter_new_clone(tzid));
    // A date-valued RECURRENCE-ID gets VALUE=DATE so that the exclusion matches an all-day
    // occurrence.
    if (icaltime_is_date(time))
        icalproperty_add_parameter(exclusion, icalparameter_new_value(ICAL_VALUE_DATE));
    return exclusion;
}

bool isCancelled(icalcomponent *event)
{
    return icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
}

void removeAll(icalcomponent *event, icalproperty_kind kind)
{
    // The first matching property is fetched again on each pass, and each removed property is
    // freed here.
    while (icalproperty *property = icalcomponent_get_first_property(event, kind)) {
        icalcomponent_remove_property(event, property);
        icalproperty_free(property);
    }
}

// The events of one VCALENDAR, each wrapped with the VTIMEZONEs it names.
void importEvents(icalcomponent *calendar, std::vector<ImportedEvent> &result)
{
    QHash<QByteArray, icalcomponent *> zones;
    for (icalcomponent *zone : children(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        // A VTIMEZONE without a TZID is skipped. When two share a TZID, the later one replaces the
        // earlier in the hash.
        if (icalproperty *tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY))
            zones.insert(icalproperty_get_tzid(tzid), zone);
    }
    const std::vector<icalcomponent *> events = children(calendar, ICAL_VEVENT_COMPONENT);
    QMultiHash<QByteArray, icalproperty *> overrides;
    for (icalcomponent *event : events) {
        icalproperty *recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        const QByteArray uid = icalcomponent_get_uid(event);
        // An override without a UID cannot be matched to its master, so it excludes nothing,
        // though it is still imported on its own.
        if (recurrenceId != nullptr && !uid.isEmpty())
            overrides.insert(uid, recurrenceId);
    }

    for (icalcomponent *event : events) {
        // A cancelled override is skipped here, but its RECURRENCE-ID was recorded above. Its
        // master therefore still gets an EXDATE, and that occurrence disappears.
        if (isCancelled(event))
            continue;
        // The work is done on a clone: the originals stay untouched, and the RECURRENCE-ID
        // pointers in `overrides` refer to them.
        icalcomponent *copy = icalcomponent_new_clone(event);
        if (icalcomponent_get_first_property(copy, ICAL_RECURRENCEID_PROPERTY) != nullptr) {
            // An override stands alone as its single occurrence, so its recurrence rule is
            // dropped.
            removeAll(copy, ICAL_RRULE_PROPERTY);
        } else {
            // The master gets one EXDATE per override that shares its UID.
            for (icalproperty *recurrenceId : overrides.values(icalcomponent_get_uid(event)))
                icalcomponent_add_property(copy, exclusionFor(recurrenceId));
        }
        IcalComponentPtr wrapper(icalcomponent_new_vcalendar());
        for (const QByteArray &tzid : zonesNamedBy(copy)) {
            if (icalcomponent *zone = zones.value(tzid))
                icalcomponent_add_component(wrapper.get(), icalcomponent_new_clone(zone));
        }
        icalcomponent_add_component(wrapper.get(), copy);
        // The wrapper is moved into fromCalendar. Events it cannot read are dropped.
        const std::optional<IcalEvent> stored = IcalEvent::fromCalendar(std::move(wrapper), QTimeZone::utc());
        if (!stored)
            continue;
        const std::optional<qint64> lastEnd = stored->lastEnd();
        // With boundMargin at 172,800 seconds, a first start of 1,000,000 is stored as 827,200,
        // and a last end of 2,000,000 is stored as 2,172,800.
        result.push_back({ stored->text(), stored->firstStart() - boundMargin,
            lastEnd ? std::optional<qint64>(*lastEnd + boundMargin) : std::nullopt });
    }
}

} // namespace

std::vector<ImportedEvent> importCalendar(const QByteArray &text)
{
    // Truncated text is closed first so that its complete events still parse. A null parse result
    // leads to an empty list and then to the error.
    const IcalComponentPtr root(icalparser_parse_string(closeTruncatedCalendar(text).constData()));
    const std::vector<icalcomponent *> calendars = root ? calendarsIn(root.get()) : std::vector<icalcomponent *> {};
    if (calendars.empty())
        throw CalendarFormatError("the text is not an iCalendar file (no VCALENDAR)");
    std::vector<ImportedEvent> result;
    for (icalcomponent *calendar : calendars)
        importEvents(calendar, result);
    return result;
}

} // namespace kelvory::server
