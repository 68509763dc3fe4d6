#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <simdjson.h>

// One event from the person's subscribed calendars, shown beside the planned tasks.
class CalendarEvent
{
    Q_GADGET
    QML_VALUE_TYPE(calendarEvent)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(QDateTime startsAt READ startsAt CONSTANT)
    Q_PROPERTY(QDateTime endsAt READ endsAt CONSTANT)
    Q_PROPERTY(QString colourHex READ colourHex CONSTANT)
    Q_PROPERTY(QColor colour READ colour CONSTANT)
    Q_PROPERTY(bool allDay READ allDay CONSTANT)

public:
    CalendarEvent() = default;

    // Reads one event object. "id", "location" and "feed_name" are type-checked but not kept;
    // throws FormatError on a wrong type or unparsable start or end.
    static CalendarEvent fromJson(simdjson::dom::element json);

    // "Busy" when the service sent none or only blanks.
    const QString &summary() const { return m_summary; }
    // As parsed: UTC when the text carried a zone designator, local time otherwise.
    const QDateTime &startsAt() const { return m_startsAt; }
    const QDateTime &endsAt() const { return m_endsAt; }
    // A whole-day event: it runs from local midnight to local midnight, the end excluded.
    bool allDay() const { return m_allDay; }
    const QString &colourHex() const { return m_colourHex; }
    // The colour, violet when it does not parse.
    QColor colour() const;

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;

private:
    QString m_summary;
    QDateTime m_startsAt;
    QDateTime m_endsAt;
    QString m_colourHex;
    bool m_allDay = false;
};
