/*
 * Builds a calendar event from one JSON object, keeping the summary, times, all-day flag and
 * colour text.
 */
#include "models/calendar_event.h"

#include "models/color_text.h"
#include "models/record_read.h"

namespace {

const QRgb violet = 0xFF8B5CF6;

} // namespace

CalendarEvent CalendarEvent::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    // The id must read as an integer or the whole event is rejected, though its value is dropped.
    json::requiredInt(fields, "id");
    CalendarEvent event;
    const auto summary = json::maybeText(fields, "summary");
    event.m_summary = summary && !summary->trimmed().isEmpty() ? *summary : QStringLiteral("Busy");
    json::checkText(fields, "location");
    event.m_startsAt = json::requiredInstant(fields, "starts_at");
    event.m_endsAt = json::requiredInstant(fields, "ends_at");
    event.m_allDay = json::optionalBool(fields, "all_day", false);
    json::checkText(fields, "feed_name");
    event.m_colourHex = json::optionalText(fields, "colour", QStringLiteral("#8b5cf6"));
    return event;
}

QColor CalendarEvent::colour() const
{
    // Only this getter falls back, so an unparsable colour text is still exposed unchanged through
    // colourHex.
    return colorFromText(m_colourHex).value_or(QColor::fromRgba(violet));
}
