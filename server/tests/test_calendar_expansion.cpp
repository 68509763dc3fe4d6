// Calendar feeds expanded as RFC 5545 reads them: one table of (events, days asked, the service's
// zone, the UTC starts expected), each expectation worked out from the RFC by hand, plus the caps
// on what one answer holds.

#include "calendar/calendar_feeds.h"
#include "calendar/feed_settings.h"
#include "support/service_fixture.h"

#include <QTest>

using Json = nlohmann::ordered_json;
using kelvory::server::ServerOptions;

namespace {

QByteArray wrapped(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvory//Expansion test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

QByteArray vevent(const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\nUID:" + QByteArray::number(qHash(lines)) + "@test\r\nSUMMARY:E\r\n" + lines
        + "END:VEVENT\r\n";
}

// A service in `zone` whose one person has `ics` as their feed, with that person's token.
struct CalendarService
{
    std::unique_ptr<ServiceFixture> service;
    QString token;

    CalendarService(const QByteArray &zone, const QByteArray &ics)
    {
        ServerOptions options;
        options.timeZone = QTimeZone(zone);
        service = std::make_unique<ServiceFixture>(options);
        const qint64 person = service->addUser(QStringLiteral("cal@example.com"), QStringLiteral("cal"));
        kelvory::server::addCalendarFeed(service->db(), person,
            kelvory::server::checkedFeedSettings(QStringLiteral("Feed"), std::nullopt, std::nullopt), ics);
        token = service->signIn(QStringLiteral("cal"));
    }

    Answer events(const QString &from, const QString &to)
    {
        return service->send("GET", QStringLiteral("/api/calendar-events/?from=%1&to=%2").arg(from, to), {}, token);
    }
};

} // namespace

class CalendarExpansionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expandsAsTheRfcReads_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("zone");
        // Each start, or "start..end" where the end is checked too.
        QTest::addColumn<QStringList>("expected");

        // 3.3.10: every INTERVAL-th hour from DTSTART. 2026-01-12T00:00Z is hour 264, and 264 = 7 * 37 + 5.
        QTest::newRow("hourly, interval 7, asked after the first")
            << wrapped(vevent("DTSTART:20260101T000000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=HOURLY;INTERVAL=7\r\n"))
            << "2026-01-12"
            << "2026-01-12" << QByteArray("UTC")
            << QStringList { "2026-01-12T02:00:00Z", "2026-01-12T09:00:00Z", "2026-01-12T16:00:00Z",
                   "2026-01-12T23:00:00Z" };
        // 2026-01-10T00:00Z is minute 12,960 = 500 * 25 + 460.
        QTest::newRow("minutely, interval 500")
            << wrapped(vevent("DTSTART:20260101T000000Z\r\nDURATION:PT1M\r\nRRULE:FREQ=MINUTELY;INTERVAL=500\r\n"))
            << "2026-01-10"
            << "2026-01-10" << QByteArray("UTC")
            << QStringList { "2026-01-10T00:40:00Z", "2026-01-10T09:00:00Z", "2026-01-10T17:20:00Z" };
        // 3.3.5: a local time in a gap takes the offset from before the gap (+01:00).
        QTest::newRow("single event in the spring gap")
            << wrapped(vevent("DTSTART;TZID=Europe/Berlin:20260329T023000\r\nDURATION:PT30M\r\n")) << "2026-03-29"
            << "2026-03-29" << QByteArray("Europe/Berlin")
            << QStringList { "2026-03-29T01:30:00Z..2026-03-29T02:00:00Z" };
        // 3.3.5: a repeated local time is its first occurrence (still +02:00).
        QTest::newRow("single event in the repeated autumn hour")
            << wrapped(vevent("DTSTART;TZID=Europe/Berlin:20261025T023000\r\nDURATION:PT30M\r\n")) << "2026-10-25"
            << "2026-10-25" << QByteArray("Europe/Berlin") << QStringList { "2026-10-25T00:30:00Z" };
        // 3.3.10: an instance whose local time does not exist is read as 3.3.5 says; the day after is
        // plain summer time.
        QTest::newRow("daily across the spring gap")
            << wrapped(vevent("DTSTART;TZID=Europe/Berlin:20260327T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY\r\n"))
            << "2026-03-28"
            << "2026-03-30" << QByteArray("Europe/Berlin")
            << QStringList { "2026-03-28T01:30:00Z", "2026-03-29T01:30:00Z", "2026-03-30T00:30:00Z" };
        QTest::newRow("weekly across the New York spring gap")
            << wrapped(
                   vevent("DTSTART;TZID=America/New_York:20260301T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=WEEKLY\r\n"))
            << "2026-03-08"
            << "2026-03-15" << QByteArray("America/New_York")
            << QStringList { "2026-03-08T07:30:00Z", "2026-03-15T06:30:00Z" };
        QTest::newRow("daily in the repeated autumn hour")
            << wrapped(vevent("DTSTART;TZID=Europe/Berlin:20261024T023000\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY\r\n"))
            << "2026-10-24"
            << "2026-10-26" << QByteArray("Europe/Berlin")
            << QStringList { "2026-10-24T00:30:00Z", "2026-10-25T00:30:00Z", "2026-10-26T01:30:00Z" };
        // 3.3.10: COUNT counts from DTSTART. 40,000 days from 1960 reach 2069; 24,260 end on 2026-06-02.
        QTest::newRow("count reaching decades ahead")
            << wrapped(vevent("DTSTART:19600101T090000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=40000\r\n"))
            << "2026-06-01"
            << "2026-06-01" << QByteArray("UTC") << QStringList { "2026-06-01T09:00:00Z" };
        QTest::newRow("count ending inside the range")
            << wrapped(vevent("DTSTART:19600101T090000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=24260\r\n"))
            << "2026-06-01"
            << "2026-06-04" << QByteArray("UTC") << QStringList { "2026-06-01T09:00:00Z", "2026-06-02T09:00:00Z" };
        QTest::newRow("count with a by-day part") << wrapped(
            vevent("DTSTART:20260302T090000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;BYDAY=MO,WE,FR;COUNT=4\r\n"))
                                                  << "2026-03-01"
                                                  << "2026-03-31" << QByteArray("UTC")
                                                  << QStringList { "2026-03-02T09:00:00Z", "2026-03-04T09:00:00Z",
                                                         "2026-03-06T09:00:00Z", "2026-03-09T09:00:00Z" };
        // 3.8.5.2: RDATE adds starts: UTC, a list, with TZID, and a PERIOD with its own length;
        // 3.8.5.1: EXDATE takes them out again; DTSTART always counts.
        QTest::newRow("extra dates") << wrapped(vevent("DTSTART:20260309T100000Z\r\nDURATION:PT1H\r\n"
                                                       "RDATE:20260310T100000Z,20260312T100000Z\r\n"
                                                       "RDATE;TZID=Europe/Berlin:20260311T090000\r\n"
                                                       "RDATE;VALUE=PERIOD:20260313T120000Z/PT2H\r\n"
                                                       "RDATE:20260314T100000Z\r\nEXDATE:20260314T100000Z\r\n"))
                                     << "2026-03-09"
                                     << "2026-03-15" << QByteArray("UTC")
                                     << QStringList { "2026-03-09T10:00:00Z..2026-03-09T11:00:00Z",
                                            "2026-03-10T10:00:00Z", "2026-03-11T08:00:00Z", "2026-03-12T10:00:00Z",
                                            "2026-03-13T12:00:00Z..2026-03-13T14:00:00Z" };
        // 3.3.12: a floating time is the same wall-clock time wherever it is read: here in the
        // service's zone.
        QTest::newRow("floating time in New York")
            << wrapped(vevent("DTSTART:20260601T090000\r\nDURATION:PT1H\r\n")) << "2026-06-01"
            << "2026-06-01" << QByteArray("America/New_York") << QStringList { "2026-06-01T13:00:00Z" };
        QTest::newRow("floating time in Berlin")
            << wrapped(vevent("DTSTART:20260601T090000\r\nDURATION:PT1H\r\n")) << "2026-06-01"
            << "2026-06-01" << QByteArray("Europe/Berlin") << QStringList { "2026-06-01T07:00:00Z" };
        // A file cut short keeps its complete events.
        QTest::newRow("feed missing its last lines")
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + vevent("DTSTART:20260601T090000Z\r\nDURATION:PT1H\r\n")
                   + "BEGIN:VEVENT\r\nUID:cut@test\r\nDTSTART:20260601T100000Z\r\n")
            << "2026-06-01"
            << "2026-06-01" << QByteArray("UTC") << QStringList { "2026-06-01T09:00:00Z" };
    }

    void expandsAsTheRfcReads()
    {
        QFETCH(QByteArray, ics);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, expected);
        CalendarService calendar(zone, ics);
        const Answer answer = calendar.events(from, to);
        QCOMPARE(answer.status, 200);
        const Json events = answer.json().at("events");
        QStringList actual;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const QString start = QString::fromStdString(events.at(i).at("starts_at").get<std::string>());
            const QString end = QString::fromStdString(events.at(i).at("ends_at").get<std::string>());
            actual.append(expected.value(static_cast<qsizetype>(i)).contains(QLatin1String(".."))
                    ? start + QStringLiteral("..") + end
                    : start);
        }
        QCOMPARE(actual, expected);
        QVERIFY(answer.header("X-Kelvory-Truncated").isEmpty());
    }

    // A once-a-second feed fills one answer with its first 10,000 occurrences and says it was cut;
    // a range over 400 days is refused.
    void capsWhatOneAnswerHolds()
    {
        CalendarService calendar("UTC", wrapped(vevent("DTSTART:20260101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n")));
        const Answer day = calendar.events(QStringLiteral("2026-06-01"), QStringLiteral("2026-06-01"));
        QCOMPARE(day.status, 200);
        QCOMPARE(day.header("X-Kelvory-Truncated"), QByteArray("1"));
        const Json events = day.json().at("events");
        QCOMPARE(events.size(), std::size_t { 10'000 });
        QCOMPARE(events.front().at("starts_at").get<std::string>(), "2026-06-01T00:00:00Z");
        QCOMPARE(events.back().at("starts_at").get<std::string>(), "2026-06-01T02:46:39Z");

        QCOMPARE(calendar.events(QStringLiteral("2026-01-01"), QStringLiteral("2027-02-04")).status, 200);
        const Answer tooLong = calendar.events(QStringLiteral("0001-01-01"), QStringLiteral("9999-12-31"));
        QCOMPARE(tooLong.status, 400);
        QCOMPARE(tooLong.body, QByteArray(R"({"to":["The range may span at most 400 days."]})"));
    }
};

QTEST_GUILESS_MAIN(CalendarExpansionTest)
#include "test_calendar_expansion.moc"
