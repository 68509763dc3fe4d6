#pragma once

#include "models/calendar_event.h"
#include "models/json_document.h"
#include "models/todo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Fixtures for the planning tests, read through the real record readers.
namespace fixture {

inline Todo task(const QByteArray &json)
{
    return Todo::fromJson(JsonDocument::parse(json).root());
}

inline CalendarEvent calendarEvent(const QByteArray &json)
{
    return CalendarEvent::fromJson(JsonDocument::parse(json).root());
}

// A local date-time written "yyyy-MM-dd HH:mm" (or with ":ss").
inline QDateTime at(const QString &text)
{
    const QDateTime moment = QDateTime::fromString(text, text.size() > 16 ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd HH:mm");
    Q_ASSERT(moment.isValid());
    return moment;
}

// A date-time as the local wall clock shows it, with the zone's abbreviation, so a test can
// tell 02:30 summer time from 02:30 winter time.
inline QString wall(const QDateTime &moment)
{
    return moment.toLocalTime().toString("yyyy-MM-dd HH:mm t");
}

} // namespace fixture
