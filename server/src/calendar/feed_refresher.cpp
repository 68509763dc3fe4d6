#include "calendar/feed_refresher.h"

#include "calendar/calendar_feed_store.h"
#include "calendar/calendar_feeds.h"
#include "calendar/calendar_import.h"
#include "http/logging.h"

#include <QDateTime>
#include <QNetworkReply>

namespace kelvory::server {

namespace {

void logFailure(const UrlFeed &feed, const QString &reason)
{
    qCWarning(lcServer).noquote()
        << QStringLiteral("Could not refresh calendar feed %1 (\"%2\"): %3").arg(feed.id).arg(feed.name, reason);
}

} // namespace

FeedRefresher::FeedRefresher(const Database &db, std::chrono::milliseconds interval, QObject *parent) :
    QObject(parent), m_db(db)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &FeedRefresher::refreshAll);
}

FeedRefresher::~FeedRefresher()
{
    // Transfers still running end with the network manager; nothing is stored for them, and their
    // claims end with the database connection.
    const QList<QNetworkReply *> replies = m_network.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        reply->disconnect();
}

void FeedRefresher::start()
{
    refreshAll();
    m_timer.start();
}

void FeedRefresher::refreshAll()
{
    if (m_pending > 0)
        return;
    std::vector<UrlFeed> feeds;
    try {
        feeds = urlFeeds(m_db);
    } catch (const std::exception &error) {
        qCWarning(lcServer) << "Could not read the calendar feeds to refresh:" << error.what();
    }
    if (feeds.empty()) {
        Q_EMIT roundFinished();
        return;
    }
    // A feed another instance is fetching right now, or fetched lately, is left alone.
    std::erase_if(feeds, [this](const UrlFeed &feed) { return !claim(feed.id); });
    if (feeds.empty()) {
        Q_EMIT roundFinished();
        return;
    }
    m_pending = static_cast<int>(feeds.size());
    for (const UrlFeed &feed : feeds) {
        downloadFeed(m_network, feed.url, [this, feed](FeedDownloadResult result) {
            store(feed, result);
            release(feed.id);
            if (--m_pending == 0)
                Q_EMIT roundFinished();
        });
    }
}

bool FeedRefresher::claim(qint64 feedId)
{
    // Every instance's timer fires once an interval: leaving a feed that anyone fetched within half
    // an interval still fetches it at least once an interval, and at most twice, however many
    // instances run.
    const qint64 freshSince = QDateTime::currentMSecsSinceEpoch() - m_timer.intervalAsDuration().count() / 2;
    try {
        return claimFeedFetch(m_db, feedId, freshSince);
    } catch (const std::exception &error) {
        qCWarning(lcServer) << "Could not claim a calendar feed's fetch:" << error.what();
        return false;
    }
}

void FeedRefresher::release(qint64 feedId)
{
    try {
        releaseFeedFetch(m_db, feedId);
    } catch (const std::exception &error) {
        qCWarning(lcServer) << "Could not release a calendar feed's fetch:" << error.what();
    }
}

void FeedRefresher::store(const UrlFeed &feed, const FeedDownloadResult &result)
{
    if (!result.body) {
        logFailure(feed, result.error);
        return;
    }
    try {
        refreshCalendarFeed(m_db, feed.id, *result.body);
    } catch (const CalendarFormatError &) {
        logFailure(feed, QStringLiteral("the answer is not an iCalendar file"));
    } catch (const std::exception &error) {
        logFailure(feed, QString::fromUtf8(error.what()));
    }
}

} // namespace kelvory::server
