// Feeds fetched from the web: a refresh replaces the events; a failed one keeps the last good copy
// and logs one line without the address; one instance fetches a feed at a time, and none fetches it
// again soon after another did; the download refuses other schemes and oversized files.

#include "calendar/calendar_feed_store.h"
#include "calendar/calendar_feeds.h"
#include "calendar/feed_download.h"
#include "calendar/feed_refresher.h"
#include "calendar/feed_settings.h"
#include "storage/database.h"
#include "storage/write_transaction.h"
#include "support/calendar_host.h"
#include "support/service_fixture.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kelvory::server;

namespace {

QByteArray calendarWith(const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:one@test\r\nSUMMARY:" + summary
        + "\r\nDTSTART:20250304T100000Z\r\nDTEND:20250304T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

FeedDownloadResult download(const QString &url, qint64 maxBytes = maxFeedBytes)
{
    QNetworkAccessManager network;
    std::optional<FeedDownloadResult> result;
    downloadFeed(
        network, QUrl(url), [&](FeedDownloadResult outcome) { result = std::move(outcome); }, maxBytes);
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000))
        throw std::runtime_error("the download did not end");
    return *result;
}

} // namespace

class FeedRefreshTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServiceFixture> m_service;
    CalendarHost m_host;
    QString m_token;
    qint64 m_feedId = 0;

    QStringList summaries()
    {
        const Answer answer = m_service->send(
            "GET", QStringLiteral("/api/calendar-events/?from=2025-03-04&to=2025-03-04"), {}, m_token);
        const nlohmann::ordered_json body = answer.json();
        QStringList result;
        for (const auto &event : body.at("events"))
            result.append(QString::fromStdString(event.at("summary").get<std::string>()));
        return result;
    }

    // One round that finds every feed due: with no interval, a fetch just before does not count.
    void refreshRound(const Database &db, std::chrono::milliseconds interval = {})
    {
        FeedRefresher refresher(db, interval);
        QSignalSpy finished(&refresher, &FeedRefresher::roundFinished);
        refresher.refreshAll();
        QVERIFY(finished.count() == 1 || finished.wait(20000));
    }

    void refreshRound() { refreshRound(m_service->db()); }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceFixture>();
        const qint64 ann = m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        m_token = m_service->signIn(QStringLiteral("ann"));
        WriteTransaction transaction(m_service->db());
        m_feedId = insertCalendarFeed(
            m_service->db(), ann, checkedFeedSettings(QStringLiteral("Team"), std::nullopt, m_host.url()));
        transaction.commit();
    }

    void refreshReplacesTheEvents()
    {
        m_host.serve(calendarWith("Planning"));
        refreshRound();
        QCOMPARE(summaries(), QStringList { QStringLiteral("Planning") });
        m_host.serve(calendarWith("Retro"));
        refreshRound();
        QCOMPARE(summaries(), QStringList { QStringLiteral("Retro") });
    }

    // Of several instances on one PostgreSQL database, one fetches a feed at a time: a round that
    // finds the feed's fetch claimed by another connection leaves it; once freed, it is fetched.
    void leavesAFeedAnotherInstanceIsFetching()
    {
        if (m_service->db().engine() != Engine::Postgresql)
            QSKIP("a SQLite file has one service");
        const std::unique_ptr<Database> other = Database::open(m_service->db().address());
        QVERIFY(claimFeedFetch(*other, m_feedId, QDateTime::currentMSecsSinceEpoch()));
        m_host.serve(calendarWith("Planning"));
        const int before = m_host.requests();
        refreshRound();
        QCOMPARE(m_host.requests(), before);
        releaseFeedFetch(*other, m_feedId);
        refreshRound();
        QCOMPARE(m_host.requests(), before + 1);
    }

    // An instance started a while after another, on the same database, leaves the feed the other
    // fetched until half its interval has passed (the lock above only keeps fetches from overlapping).
    void leavesAFeedFetchedLately()
    {
        const std::unique_ptr<Database> other = Database::open(m_service->db().address());
        m_host.serve(calendarWith("Planning"));
        const int before = m_host.requests();
        refreshRound();
        QCOMPARE(m_host.requests(), before + 1);
        refreshRound(*other, std::chrono::hours(1));
        refreshRound(m_service->db(), std::chrono::hours(1));
        QCOMPARE(m_host.requests(), before + 1);
        refreshRound(*other);
        QCOMPARE(m_host.requests(), before + 2);
    }

    void failedRefreshKeepsTheLastGoodCopy_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not iCalendar") << QByteArray("<html>Sign in first</html>") << 200
                                       << QStringLiteral("the answer is not an iCalendar file");
        QTest::newRow("refused") << calendarWith("Hidden") << 404 << QStringLiteral("the server answered 404");
    }

    void failedRefreshKeepsTheLastGoodCopy()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, reason);
        m_host.serve(calendarWith("Kept"));
        refreshRound();
        m_host.serve(body, static_cast<QHttpServerResponse::StatusCode>(status));
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Could not refresh calendar feed %1 \\(\"Team\"\\): %2$")
                                   .arg(m_feedId)
                                   .arg(QRegularExpression::escape(reason))));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        refreshRound();
        QCOMPARE(summaries(), QStringList { QStringLiteral("Kept") });
    }

    void refreshCutShortKeepsTheLastGoodCopy()
    {
        // A server that promises 1000 bytes, sends the start of a calendar and hangs up. The start
        // parses on its own: only the cut transfer tells it from the whole feed.
        QTcpServer cutShort;
        QVERIFY(cutShort.listen(QHostAddress::LocalHost));
        QObject::connect(&cutShort, &QTcpServer::newConnection, &cutShort, [&cutShort] {
            QTcpSocket *socket = cutShort.nextPendingConnection();
            QObject::connect(
                socket, &QTcpSocket::readyRead, socket,
                [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nContent-Length: 1000\r\n\r\n"
                                  "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:cut@test\r\nSUMMARY:Partial\r\n"
                                  "DTSTART:20250304T120000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
                    socket->disconnectFromHost();
                },
                Qt::SingleShotConnection);
        });
        m_host.serve(calendarWith("Kept"));
        refreshRound();
        const auto pointFeedAt = [this](const QString &url) {
            m_service->db().run(QStringLiteral("UPDATE calendar_feeds SET url = ? WHERE id = ?"), { url, m_feedId });
        };
        pointFeedAt(QStringLiteral("http://127.0.0.1:%1/calendar.ics").arg(cutShort.serverPort()));
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Could not refresh calendar feed %1 \\(\"Team\"\\): network error \\w+$")
                                   .arg(m_feedId)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        refreshRound();
        pointFeedAt(m_host.url());
        QCOMPARE(summaries(), QStringList { QStringLiteral("Kept") });
    }

    void fetchesAgainOnItsInterval()
    {
        m_host.serve(calendarWith("Timed"));
        const int before = m_host.requests();
        FeedRefresher refresher(m_service->db(), std::chrono::milliseconds(200));
        refresher.start();
        QVERIFY(QTest::qWaitFor([&] { return m_host.requests() - before >= 2; }, 20000));
        QCOMPARE(summaries(), QStringList { QStringLiteral("Timed") });
    }

    void downloadRefusesOtherSchemesAndLargeFiles()
    {
        QCOMPARE(download(QStringLiteral("file:///etc/hostname")).error,
            QStringLiteral("only http and https addresses can be fetched"));
        m_host.serve(QByteArray(1000, 'x'));
        const FeedDownloadResult large = download(m_host.url(), 100);
        QVERIFY(!large.body);
        QCOMPARE(large.error, QStringLiteral("the file is larger than 100 bytes"));
        QCOMPARE(download(m_host.url(), 1000).body, QByteArray(1000, 'x'));
    }
};

QTEST_GUILESS_MAIN(FeedRefreshTest)
#include "test_feed_refresh.moc"
