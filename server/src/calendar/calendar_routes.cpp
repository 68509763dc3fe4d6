#include "calendar/calendar_routes.h"

#include "accounts/authentication.h"
#include "calendar/calendar_feed_store.h"
#include "calendar/ical_event.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "storage/database.h"
#include "storage/read_transaction.h"
#include "storage/thread_database.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtEndian>

#include <algorithm>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// A longer range is refused; one answer holds at most this many occurrences.
constexpr qint64 maxRangeDays = 400;
constexpr std::size_t maxEvents = 10'000;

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
    const quint64 bits = qFromBigEndian<quint64>(hash.result().constData()) & ((quint64 { 1 } << 53) - 1);
    return bits == 0 ? 1 : static_cast<qint64>(bits);
}

// Timed occurrences travel as UTC with "Z"; all-day ones as the midnight of their day without a
// zone, so that they cover whole days wherever the client is.
std::string timeText(const QDateTime &time, bool allDay)
{
    if (allDay)
        return time.date().toString(Qt::ISODate).toStdString() + "T00:00:00";
    return time.toString(Qt::ISODate).toStdString();
}

Json optionalJson(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

struct Listed
{
    EventOccurrence occurrence;
    qint64 id = 0;
    // The event it is an occurrence of, among `events`.
    std::size_t event = 0;
};

struct EventsRequest
{
    qint64 userId = 0;
    QDate from;
    QDate to;
    QTimeZone zone;
};

// The answer: occurrences sorted by start, then end, then id; at most maxEvents of them, the
// earliest, with X-Kelvory-Truncated when some were left out.
QHttpServerResponse eventsAnswer(const Database &db, const EventsRequest &asked, const PollRequest &poll)
{
    const qint64 rangeStart = midnightIn(asked.from, asked.zone);
    const qint64 rangeEnd = midnightIn(asked.to.addDays(1), asked.zone);
    std::vector<std::pair<IcalEvent, const StoredEvent *>> events;
    const std::vector<StoredEvent> stored = storedEventsBetween(db, asked.userId, rangeStart, rangeEnd);
    std::vector<Listed> listed;
    bool cut = false;
    for (const StoredEvent &row : stored) {
        std::optional<IcalEvent> event = IcalEvent::fromText(row.component, asked.zone);
        if (!event)
            continue;
        const Occurrences occurrences = event->occurrencesOn(asked.from, asked.to, maxEvents);
        cut = cut || occurrences.cut;
        const QByteArray identity = event->identity();
        for (const EventOccurrence &occurrence : occurrences.list)
            listed.push_back({ occurrence, occurrenceId(row.feedId, identity, occurrence.startsAt), events.size() });
        events.emplace_back(std::move(*event), &row);
    }
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        if (a.occurrence.startsAt != b.occurrence.startsAt)
            return a.occurrence.startsAt < b.occurrence.startsAt;
        if (a.occurrence.endsAt != b.occurrence.endsAt)
            return a.occurrence.endsAt < b.occurrence.endsAt;
        return a.id < b.id;
    });
    if (listed.size() > maxEvents) {
        listed.resize(maxEvents);
        cut = true;
    }
    Json list = Json::array();
    for (const Listed &entry : listed) {
        const IcalEvent &event = events[entry.event].first;
        const StoredEvent &row = *events[entry.event].second;
        list.push_back(Json { { "id", entry.id }, { "summary", optionalJson(event.summary()) },
            { "location", optionalJson(event.location()) },
            { "starts_at", timeText(entry.occurrence.startsAt, event.allDay()) },
            { "ends_at", timeText(entry.occurrence.endsAt, event.allDay()) }, { "all_day", event.allDay() },
            { "feed_name", row.feedName.toStdString() }, { "colour", optionalJson(row.colour) } });
    }
    QHttpServerResponse answer = pollAnswer(poll, Json { { "events", std::move(list) } });
    if (cut)
        answer.addHeader(QByteArrayLiteral("X-Kelvory-Truncated"), QByteArrayLiteral("1"));
    return answer;
}

// Expanding a large feed takes a while: it runs on a reader thread with its own connection, so the
// server's thread goes on answering others meanwhile.
RouteAnswer listEvents(const CalendarContext &context, const RouteRequest &request, const Caller &caller)
{
    const QUrlQuery query = request.http.query();
    FieldErrors errors;
    const std::optional<QDate> from = dateParameter(query, QStringLiteral("from"), errors);
    const std::optional<QDate> to = dateParameter(query, QStringLiteral("to"), errors);
    if (from && to && *to < *from)
        errors.add(QStringLiteral("to"), QStringLiteral("Must not be before from."));
    else if (from && to && from->daysTo(*to) >= maxRangeDays)
        errors.add(QStringLiteral("to"), QStringLiteral("The range may span at most %1 days.").arg(maxRangeDays));
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));

    const EventsRequest asked { caller.userId, *from, *to, context.options.timeZone };
    const PollRequest poll = PollRequest::of(request.http);
    return RouteAnswer::later([&context, asked, poll](AnswerSink sink) {
        context.readers.run(
            [address = context.db.address(), asked, poll] {
                return answerOrRefusal(
                    [&] {
                        const Database &db = threadDatabase(address);
                        const ReadTransaction snapshot(db);
                        return eventsAnswer(db, asked, poll);
                    },
                    QStringLiteral("GET /api/calendar-events/"));
            },
            sink);
    });
}

} // namespace

void addCalendarRoutes(Router &router, const CalendarContext &context)
{
    router.add(Method::Get, QStringLiteral("/api/calendar-events/"),
        requireToken(context.db, [&context](const RouteRequest &request, const Caller &caller) {
            return listEvents(context, request, caller);
        }));
}

} // namespace kelvory::server
