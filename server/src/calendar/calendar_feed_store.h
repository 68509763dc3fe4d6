#pragma once

#include "calendar/calendar_import.h"
#include "calendar/feed_settings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace kelvory::server {

class Database;

// Calendar feeds and their events in the database. The writes run inside the caller's
// WriteTransaction.

// Removes every calendar feed of account `userId` with its events.
void removeCalendarFeeds(const Database &db, qint64 userId);

qint64 insertCalendarFeed(const Database &db, qint64 userId, const FeedSettings &settings);

// Replaces every event of the feed and marks it refreshed now. Returns false (and writes nothing)
// when the feed no longer exists.
bool replaceFeedEvents(const Database &db, qint64 feedId, const std::vector<ImportedEvent> &events);

// A feed that is fetched from the web.
struct UrlFeed
{
    qint64 id = 0;
    QString name;
    QUrl url;
};

std::vector<UrlFeed> urlFeeds(const Database &db);

// Claims the fetch of feed `feedId` for this instance until releaseFeedFetch(), and records it as
// fetched now. Claims nothing and returns false while another instance on the same PostgreSQL
// database is fetching it (a session advisory lock per feed, freed also when that instance's
// connection ends), or when anyone set out to fetch it after `freshSince` (ms since the epoch).
// Runs its own short write transaction.
bool claimFeedFetch(const Database &db, qint64 feedId, qint64 freshSince);
void releaseFeedFetch(const Database &db, qint64 feedId);

// A stored event with the feed it came from.
struct StoredEvent
{
    qint64 feedId = 0;
    QString feedName;
    std::optional<QString> colour;
    QByteArray component;
};

// The events of the person's own feeds whose stored bounds meet the UTC seconds [from, to).
std::vector<StoredEvent> storedEventsBetween(const Database &db, qint64 userId, qint64 from, qint64 to);

} // namespace kelvory::server
