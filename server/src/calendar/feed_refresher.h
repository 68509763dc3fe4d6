#pragma once

#include "calendar/feed_download.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace kelvory::server {

class Database;
struct UrlFeed;

inline constexpr std::chrono::minutes feedRefreshInterval { 30 };

// Fetches every feed that has a web address again, at once and then at a fixed interval, while
// the service runs; of several instances on one PostgreSQL database, one fetches a given feed at a
// time, and a feed that anyone fetched within the last half interval is left until later. A fetch
// that fails, or brings something that is not iCalendar, leaves the feed's last good events in
// place and writes one line to the log.
class FeedRefresher : public QObject
{
    Q_OBJECT

public:
    FeedRefresher(const Database &db, std::chrono::milliseconds interval, QObject *parent = nullptr);
    ~FeedRefresher() override;

    void start();
    // One round over all URL feeds; does nothing while the previous round is still running.
    void refreshAll();

Q_SIGNALS:
    // Every feed of the round was stored or given up.
    void roundFinished();

private:
    void store(const UrlFeed &feed, const FeedDownloadResult &result);
    bool claim(qint64 feedId);
    void release(qint64 feedId);

    const Database &m_db;
    QTimer m_timer;
    int m_pending = 0;
    QNetworkAccessManager m_network;
};

} // namespace kelvory::server
