// Calendar events from a person's feeds: recurrence with exclusions and moved occurrences, all-day
// and zoned events, the range's edges, who sees which feed, and refused ranges.

#include "calendar/calendar_feeds.h"
#include "calendar/feed_settings.h"
#include "support/service_fixture.h"

#include <QTest>
#include <QUrlQuery>

using Json = nlohmann::ordered_json;

namespace {

// Times in the rows are UTC; the service's local zone is Europe/Berlin (set by the test's
// environment), so local midnight is 23:00Z in winter and 22:00Z in summer.
const QByteArray fixture = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Kelvory//Test fixture//EN
BEGIN:VTIMEZONE
TZID:Office Time
BEGIN:STANDARD
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:standup@test
SUMMARY:Stand-up
DTSTART;TZID=Europe/Berlin:20250303T091500
DTEND;TZID=Europe/Berlin:20250303T093000
RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR
EXDATE;TZID=Europe/Berlin:20250305T091500,20250324T091500
END:VEVENT
BEGIN:VEVENT
UID:standup@test
RECURRENCE-ID;TZID=Europe/Berlin:20250307T091500
SUMMARY:Stand-up (moved)
DTSTART;TZID=Europe/Berlin:20250307T100000
DTEND;TZID=Europe/Berlin:20250307T101500
END:VEVENT
BEGIN:VEVENT
UID:holiday@test
SUMMARY:Holiday
DTSTART;VALUE=DATE:20250306
DTEND;VALUE=DATE:20250308
END:VEVENT
BEGIN:VEVENT
UID:call@test
SUMMARY:Call with Tokyo
LOCATION:Room 4
DTSTART:20250304T080000Z
DTEND:20250304T090000Z
END:VEVENT
BEGIN:VEVENT
UID:review@test
SUMMARY:Review
DTSTART;TZID=Office Time:20250309T230000
DURATION:PT1H
END:VEVENT
BEGIN:VEVENT
UID:dropped@test
SUMMARY:Dropped
STATUS:CANCELLED
DTSTART:20250304T120000Z
DTEND:20250304T130000Z
END:VEVENT
END:VCALENDAR
)";

// A second user's feed whose one event, 10:00Z on 2025-03-04, falls inside the first user's test
// week, so showsOnlyTheCallersOwnFeeds can check that it never reaches the first user.
const QByteArray bobsCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
BEGIN:VEVENT
UID:secret@test
SUMMARY:Bob's dentist
DTSTART:20250304T100000Z
DTEND:20250304T110000Z
END:VEVENT
END:VCALENDAR
)";

// Both dates go into the query as given; the refused-date cases build their own query instead.
QString eventsPath(const QString &from, const QString &to)
{
    return QStringLiteral("/api/calendar-events/?from=%1&to=%2").arg(from, to);
}

// "summary start..end" per event, all-day ones marked.
QStringList outline(const Json &events)
{
    // Turns each event into one comparable line, in the order the service returned them; all-day
    // events get a trailing " all day", and their times carry no Z, as the Holiday lines show.
    QStringList result;
    for (const Json &event : events) {
        result.append(QStringLiteral("%1 %2..%3%4")
                          .arg(QString::fromStdString(event.at("summary").get<std::string>()),
                              QString::fromStdString(event.at("starts_at").get<std::string>()),
                              QString::fromStdString(event.at("ends_at").get<std::string>()),
                              event.at("all_day").get<bool>() ? QStringLiteral(" all day") : QString()));
    }
    return result;
}

} // namespace

class CalendarTest : public QObject
{
    Q_OBJECT

private:
    // One service for the whole class; both users and their feeds are added once in initTestCase
    // and only read afterwards.
    std::unique_ptr<ServiceFixture> m_service;
    QString m_annToken;
    QString m_bobToken;

    // Returns the "events" array of a 200 answer, and a null Json for any other status.
    Json events(const QString &from, const QString &to, const QString &token)
    {
        const Answer answer = m_service->send("GET", eventsPath(from, to), {}, token);
        if (answer.status != 200)
            return Json();
        return answer.json().at("events");
    }

private Q_SLOTS:
    // The first user's feed is the fixture, named Work with colour #0EA5E9; the second user's feed
    // has no colour, which showsOnlyTheCallersOwnFeeds reads back as null.
    void initTestCase()
    {
        using namespace kelvory::server;
        m_service = std::make_unique<ServiceFixture>();
        const qint64 ann = m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        const qint64 bob = m_service->addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
        addCalendarFeed(m_service->db(), ann,
            checkedFeedSettings(QStringLiteral("Work"), QStringLiteral("#0EA5E9"), std::nullopt), fixture);
        addCalendarFeed(
            m_service->db(), bob, checkedFeedSettings(QStringLiteral("Bob"), std::nullopt, std::nullopt), bobsCalendar);
        m_annToken = m_service->signIn(QStringLiteral("ann"));
        m_bobToken = m_service->signIn(QStringLiteral("bob"));
    }

    // from and to are inclusive days in the service's zone; each row lists the expected events in
    // order.
    void listsOccurrencesOfTheDaysAsked_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        // Worked through: the stand-up at 09:15 Berlin is 08:15Z under winter's +01:00; 03-05 is
        // excluded; 03-07 is replaced by its moved copy at 10:00 local, 09:00Z; the all-day
        // Holiday ends on its exclusive 03-08; Review at 23:00 Office Time (+01:00) is 22:00Z,
        // still 03-09 locally; the cancelled event on 03-04 does not appear.
        QTest::newRow("week: exclusion, moved occurrence, all-day, UTC, zone of the file")
            << "2025-03-03"
            << "2025-03-09"
            << QStringList { "Stand-up 2025-03-03T08:15:00Z..2025-03-03T08:30:00Z",
                   "Call with Tokyo 2025-03-04T08:00:00Z..2025-03-04T09:00:00Z",
                   "Holiday 2025-03-06T00:00:00..2025-03-08T00:00:00 all day",
                   "Stand-up (moved) 2025-03-07T09:00:00Z..2025-03-07T09:15:00Z",
                   "Review 2025-03-09T22:00:00Z..2025-03-09T23:00:00Z" };
        QTest::newRow("one day inside a two-day event")
            << "2025-03-07"
            << "2025-03-07"
            << QStringList { "Holiday 2025-03-06T00:00:00..2025-03-08T00:00:00 all day",
                   "Stand-up (moved) 2025-03-07T09:00:00Z..2025-03-07T09:15:00Z" };
        // The Review from 03-09 ends at 23:00Z, which is midnight of 03-10 in Berlin, so only the
        // Monday stand-up counts for 03-10.
        QTest::newRow("an event ending at the first midnight is not on that day")
            << "2025-03-10"
            << "2025-03-10" << QStringList { "Stand-up 2025-03-10T08:15:00Z..2025-03-10T08:30:00Z" };
        // 03-24 is the second exclusion; Berlin moves to +02:00 on Sunday 03-30, so Monday 03-31
        // is at 07:15Z while the earlier days stay at 08:15Z.
        QTest::newRow("second exclusion and the change to summer time")
            << "2025-03-24"
            << "2025-03-31"
            << QStringList { "Stand-up 2025-03-26T08:15:00Z..2025-03-26T08:30:00Z",
                   "Stand-up 2025-03-28T08:15:00Z..2025-03-28T08:30:00Z",
                   "Stand-up 2025-03-31T07:15:00Z..2025-03-31T07:30:00Z" };
        // Far from DTSTART the weekly rule still yields the Monday occurrence, at the summer
        // offset.
        QTest::newRow("years later") << "2027-06-07"
                                     << "2027-06-07"
                                     << QStringList { "Stand-up 2027-06-07T07:15:00Z..2027-06-07T07:30:00Z" };
        // Both days lie before DTSTART on 03-03, so the list is empty.
        QTest::newRow("before the first") << "2025-03-01"
                                          << "2025-03-02" << QStringList {};
    }

    void listsOccurrencesOfTheDaysAsked()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        QCOMPARE(outline(events(from, to, m_annToken)), expected);
    }

    // The call sits at index 1 of the week's five events; its id must be a positive integer.
    void eventCarriesItsKeysAndAStableId()
    {
        const Json week = events(QStringLiteral("2025-03-03"), QStringLiteral("2025-03-09"), m_annToken);
        QCOMPARE(week.size(), std::size_t { 5 });
        Json call = week.at(1);
        QVERIFY(call.at("id").is_number_integer() && call.at("id").get<qint64>() > 0);
        const qint64 id = call.at("id").get<qint64>();
        // With the id removed the rest is compared as exact text: ordered_json keeps keys in the
        // order received, and the colour given as #0EA5E9 comes back lower-cased.
        call.erase("id");
        QCOMPARE(QByteArray::fromStdString(call.dump()),
            QByteArray(R"({"summary":"Call with Tokyo","location":"Room 4","starts_at":"2025-03-04T08:00:00Z",)"
                       R"("ends_at":"2025-03-04T09:00:00Z","all_day":false,"feed_name":"Work","colour":"#0ea5e9"})"));
        // An event without LOCATION still carries the key, set to null.
        QVERIFY(week.at(0).at("location").is_null());

        // The five ids of the week must all be distinct.
        QSet<qint64> ids;
        for (const Json &event : week)
            ids.insert(event.at("id").get<qint64>());
        QCOMPARE(ids.size(), 5);
        // The same occurrence keeps its id in another range.
        QCOMPARE(
            events(QStringLiteral("2025-03-04"), QStringLiteral("2025-03-04"), m_annToken).at(0).at("id").get<qint64>(),
            id);
    }

    // On 2025-03-04 the first user sees only the call: the cancelled event of that day is dropped
    // and the second user's event at 10:00Z is not theirs. Over a whole week the second user sees
    // only that event, with a null colour since their feed set none.
    void showsOnlyTheCallersOwnFeeds()
    {
        const QStringList annSees
            = outline(events(QStringLiteral("2025-03-04"), QStringLiteral("2025-03-04"), m_annToken));
        QCOMPARE(annSees, QStringList { "Call with Tokyo 2025-03-04T08:00:00Z..2025-03-04T09:00:00Z" });
        const Json bobSees = events(QStringLiteral("2025-03-03"), QStringLiteral("2025-03-09"), m_bobToken);
        QCOMPARE(outline(bobSees), QStringList { "Bob's dentist 2025-03-04T10:00:00Z..2025-03-04T11:00:00Z" });
        QVERIFY(bobSees.at(0).at("colour").is_null());
    }

    // Each row pairs a query with the exact 400 body: errors keyed by field, with every faulty
    // field reported in the same answer.
    void refusesMissingOrInvalidDates_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("none") << QString()
                              << QByteArray(R"({"from":["This field is required."],"to":["This field is required."]})");
        QTest::newRow("no to") << "from=2025-03-03" << QByteArray(R"({"to":["This field is required."]})");
        QTest::newRow("not a date") << "from=tomorrow&to=2025-03-09"
                                    << QByteArray(R"({"from":["Date has wrong format. Use YYYY-MM-DD."]})");
        // 2025-02-30 has the right shape but names no real day, so it gets the wrong-format
        // message.
        QTest::newRow("no such day") << "from=2025-03-03&to=2025-02-30"
                                     << QByteArray(R"({"to":["Date has wrong format. Use YYYY-MM-DD."]})");
        // An unpadded month and day and a date carrying a time are both refused, and both fields
        // fail in one answer.
        QTest::newRow("not plain") << "from=2025-3-3&to=2025-03-09T10:00:00"
                                   << QByteArray(R"({"from":["Date has wrong format. Use YYYY-MM-DD."],)"
                                                 R"("to":["Date has wrong format. Use YYYY-MM-DD."]})");
        // An end before the start is reported on to; equal days are allowed, as the single-day
        // rows of listsOccurrencesOfTheDaysAsked show.
        QTest::newRow("to before from") << "from=2025-03-09&to=2025-03-03"
                                        << QByteArray(R"({"to":["Must not be before from."]})");
    }

    // Compares status and body byte for byte, so messages and key order must match exactly.
    void refusesMissingOrInvalidDates()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        const Answer answer = m_service->send("GET", QStringLiteral("/api/calendar-events/?") + query, {}, m_annToken);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body, body);
    }

    // Valid dates are used, so the 401 comes from the missing token alone.
    void refusesARequestWithoutToken()
    {
        const Answer answer
            = m_service->send("GET", eventsPath(QStringLiteral("2025-03-03"), QStringLiteral("2025-03-09")));
        QCOMPARE(answer.status, 401);
    }
};

QTEST_GUILESS_MAIN(CalendarTest)
#include "test_calendar.moc"
