/*
 * Answers a signed-in caller's request for calendar events over a range of days. listEvents checks
 * the `from` and `to` dates, loads the caller's stored events for that range and expands each one
 * into occurrences. It gives every occurrence a stable id and returns them sorted as JSON.
 * addCalendarRoutes registers it behind requireToken, which supplies the Caller whose userId
 * selects the events.
 */
#include "calendar_routes.h"

#include "authentication.h"
#include "calendar_feed_store.h"
#include "field_errors.h"
#include "http_answers.h"
#include "ical_event.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtEndian>

#include <algorithm>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// A plain date YYYY-MM-DD from the query, or a message under the field's name.
std::optional<QDate> dateParameter(const QUrlQuery &query, const QString &field, FieldErrors &errors)
{
    if (!query.hasQueryItem(field)) {
        errors.add(field, QStringLiteral("This field is required."));
        return std::nullopt;
    }
    static const QRegularExpression plainDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString text = query.queryItemValue(field, QUrl::FullyDecoded);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // Both checks must pass. The pattern demands exactly the digits of YYYY-MM-DD, and the
    // validity check rejects well-formed but impossible days, such as month 13.
    if (!plainDate.match(text).hasMatch() || !date.isValid()) {
        errors.add(field, QStringLiteral("Date has wrong format. Use YYYY-MM-DD."));
        return std::nullopt;
    }
    return date;
}

// An occurrence's id: the same for the same occurrence across requests and feed refreshes, and
// within the 53 bits that a JSON number holds exactly.
qint64 occurrenceId(qint64 feedId, const QByteArray &identity, const QDateTime &start)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(feedId) + '\n' + identity + '\n' + QByteArray::number(start.toSecsSinceEpoch()));
    // The first eight hash bytes are read big-endian and masked to the low 53 bits, so the id is
    // the same on every platform and stays below 2^53.
    const quint64 bits = qFromBigEndian<quint64>(hash.result().constData()) & ((quint64 { 1 } << 53) - 1);
    // Zero is replaced by 1, so no occurrence gets id 0.
    return bits == 0 ? 1 : static_cast<qint64>(bits);
}

// Timed occurrences travel as UTC with "Z"; all-day ones as local midnight without a zone, so
// that they cover whole days wherever the client is.
std::string timeText(const QDateTime &time)
{
    // Qt::ISODate on a UTC date-time ends in "Z". All-day occurrences carry a zone rather than
    // UTC, so they take the zoneless format below.
    if (time.timeSpec() == Qt::UTC)
        return time.toString(Qt::ISODate).toStdString();
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

Json optionalJson(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// The times are kept as QDateTime beside the JSON, so sorting compares instants rather than text.
struct Listed
{
    QDateTime startsAt;
    QDateTime endsAt;
    Json json;
};

QHttpServerResponse listEvents(const Database &db, const RouteRequest &request, const Caller &caller)
{
    const QUrlQuery query = request.http.query();
    FieldErrors errors;
    const std::optional<QDate> from = dateParameter(query, QStringLiteral("from"), errors);
    const std::optional<QDate> to = dateParameter(query, QStringLiteral("to"), errors);
    // Both dates are parsed before the order check, so every field message arrives in one
    // ValidationError.
    if (from && to && *to < *from)
        errors.add(QStringLiteral("to"), QStringLiteral("Must not be before from."));
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));

    // The range runs from midnight of `from` to the midnight after `to`, in the server's local
    // time. A single-day request covers 24 hours on a day without a clock change.
    const qint64 rangeStart = QDateTime(*from, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    const qint64 rangeEnd = QDateTime(to->addDays(1), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    std::vector<Listed> listed;
    for (const StoredEvent &stored : storedEventsBetween(db, caller.userId, rangeStart, rangeEnd)) {
        const std::optional<IcalEvent> event = IcalEvent::fromText(stored.component);
        if (!event)
            continue;
        // The identity is computed once per stored event, and its occurrences' ids then differ
        // only by their start.
        const QByteArray identity = event->identity();
        for (const EventOccurrence &occurrence : event->occurrencesOn(*from, *to)) {
            listed.push_back({ occurrence.startsAt, occurrence.endsAt,
                Json { { "id", occurrenceId(stored.feedId, identity, occurrence.startsAt) },
                    { "summary", optionalJson(event->summary()) }, { "location", optionalJson(event->location()) },
                    { "starts_at", timeText(occurrence.startsAt) }, { "ends_at", timeText(occurrence.endsAt) },
                    { "all_day", event->allDay() }, { "feed_name", stored.feedName.toStdString() },
                    { "colour", optionalJson(stored.colour) } } });
        }
    }
    // Ties on start are broken by end and then by id, so the same events come back in the same
    // order on every request.
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        if (a.startsAt != b.startsAt)
            return a.startsAt < b.startsAt;
        if (a.endsAt != b.endsAt)
            return a.endsAt < b.endsAt;
        return a.json.at("id").get<qint64>() < b.json.at("id").get<qint64>();
    });
    Json events = Json::array();
    for (Listed &entry : listed)
        events.push_back(std::move(entry.json));
    return pollAnswer(request.http, Json { { "events", std::move(events) } });
}

} // namespace

void addCalendarRoutes(Router &router, const Database &db)
{
    router.add(Method::Get, QStringLiteral("/api/calendar-events/"),
        requireToken(
            db, [&db](const RouteRequest &request, const Caller &caller) { return listEvents(db, request, caller); }));
}

} // namespace kelvory::server
