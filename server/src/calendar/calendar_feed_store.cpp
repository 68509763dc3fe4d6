/*
 * Reads and writes calendar feeds and their events, and coordinates which server instance fetches
 * a web feed. Feeds are inserted once, after which their events are replaced wholesale on each
 * refresh. urlFeeds lists the feeds to fetch. Each fetch is bracketed by claimFeedFetch and
 * releaseFeedFetch, which on PostgreSQL take and drop a session advisory lock per feed and on
 * every engine test a fetched_at time. storedEventsBetween joins events to their feeds for one
 * account and a time range.
 */
#include "calendar/calendar_feed_store.h"

#include "storage/database.h"
#include "storage/write_transaction.h"

#include <QDateTime>

namespace kelvory::server {

void removeCalendarFeeds(const Database &db, qint64 userId)
{
    db.run(QStringLiteral("DELETE FROM calendar_feeds WHERE user_id = ?"), { userId });
}

qint64 insertCalendarFeed(const Database &db, qint64 userId, const FeedSettings &settings)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // RETURNING id supplies the new feed's id to insertedId. An absent colour or url is stored as
    // NULL, and a url is stored fully encoded.
    return insertedId(db.run(QStringLiteral("INSERT INTO calendar_feeds (user_id, name, colour, url, refreshed_at, "
                                            "created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
        { userId, settings.name, optionalValue(settings.colour),
            settings.url ? QVariant(settings.url->toString(QUrl::FullyEncoded)) : QVariant(), now, now }));
}

bool replaceFeedEvents(const Database &db, qint64 feedId, const std::vector<ImportedEvent> &events)
{
    // The update is also the existence check: when no row comes back, the function returns before
    // the delete, so a vanished feed is left with nothing written.
    QSqlQuery touched = db.run(QStringLiteral("UPDATE calendar_feeds SET refreshed_at = ? WHERE id = ? RETURNING id"),
        { QDateTime::currentMSecsSinceEpoch(), feedId });
    if (!touched.next())
        return false;
    // The old events are deleted and the new ones inserted one by one, so the replacement is
    // all-or-nothing only within the caller's transaction.
    db.run(QStringLiteral("DELETE FROM calendar_events WHERE feed_id = ?"), { feedId });
    for (const ImportedEvent &event : events) {
        db.run(QStringLiteral("INSERT INTO calendar_events (feed_id, first_start, last_end, component) "
                              "VALUES (?, ?, ?, ?)"),
            { feedId, event.firstStart, optionalValue(event.lastEnd), QString::fromUtf8(event.component) });
    }
    return true;
}

std::vector<UrlFeed> urlFeeds(const Database &db)
{
    QSqlQuery query = db.run(QStringLiteral("SELECT id, name, url FROM calendar_feeds WHERE url IS NOT NULL"));
    std::vector<UrlFeed> result;
    while (query.next()) {
        result.push_back({ query.value(0).toLongLong(), query.value(1).toString(),
            QUrl(query.value(2).toString(), QUrl::StrictMode) });
    }
    return result;
}

namespace {

// The first half of each feed's advisory lock key ("KlFd"); the second is the feed's id.
constexpr int feedLockSpace = 0x4b6c4664;

QString feedLockCall(const char *function)
{
    // The lock takes two integers: the fixed space, and the feed id reduced modulo 2147483647 so
    // that it fits the INTEGER cast.
    return QStringLiteral("SELECT %1(%2, CAST(CAST(? AS BIGINT) % 2147483647 AS INTEGER))")
        .arg(QLatin1String(function))
        .arg(feedLockSpace);
}

} // namespace

bool claimFeedFetch(const Database &db, qint64 feedId, qint64 freshSince)
{
    // Only PostgreSQL takes a lock. On other engines the fetched_at test inside the write
    // transaction is the only guard.
    if (db.engine() == Engine::Postgresql) {
        QSqlQuery locked = db.run(feedLockCall("pg_try_advisory_lock"), { feedId });
        // A false result means another session holds this feed's lock. The function then returns
        // without touching fetched_at, so there is nothing to release.
        if (!locked.next() || !locked.value(0).toBool())
            return false;
    }
    // Under the feed's lock no one else is fetching it; the time shows whether someone did lately.
    bool due = false;
    try {
        WriteTransaction transaction(db);
        // The conditional UPDATE is the time test, and a returned row means the feed is due. For
        // example, with freshSince 30 minutes ago, a feed fetched 10 minutes ago returns no row.
        due = db.run(QStringLiteral("UPDATE calendar_feeds SET fetched_at = ? WHERE id = ? "
                                    "AND (fetched_at IS NULL OR fetched_at <= ?) RETURNING id"),
                    { QDateTime::currentMSecsSinceEpoch(), feedId, freshSince })
                  .next();
        transaction.commit();
    } catch (const DatabaseError &) {
        // The lock is dropped before rethrowing so that a failed claim does not keep it for the
        // rest of the session.
        releaseFeedFetch(db, feedId);
        throw;
    }
    // A feed that is not due gives up the lock at once. A feed that is due keeps it until the
    // caller calls releaseFeedFetch.
    if (!due)
        releaseFeedFetch(db, feedId);
    return due;
}

void releaseFeedFetch(const Database &db, qint64 feedId)
{
    if (db.engine() == Engine::Postgresql)
        db.run(feedLockCall("pg_advisory_unlock"), { feedId });
}

std::vector<StoredEvent> storedEventsBetween(const Database &db, qint64 userId, qint64 from, qint64 to)
{
    // An event matches when it starts before `to` and either has no last end or ends after `from`.
    // An event that recurs forever therefore matches every range that ends after its first start.
    QSqlQuery query = db.run(QStringLiteral("SELECT f.id, f.name, f.colour, e.component FROM calendar_events e "
                                            "JOIN calendar_feeds f ON f.id = e.feed_id WHERE f.user_id = ? "
                                            "AND e.first_start < ? AND (e.last_end IS NULL OR e.last_end > ?)"),
        { userId, to, from });
    std::vector<StoredEvent> result;
    while (query.next()) {
        // A NULL colour becomes nullopt. The component goes back to UTF-8 bytes, mirroring the
        // fromUtf8 used when it was inserted.
        result.push_back({ query.value(0).toLongLong(), query.value(1).toString(),
            query.value(2).isNull() ? std::nullopt : std::optional<QString>(query.value(2).toString()),
            query.value(3).toString().toUtf8() });
    }
    return result;
}

} // namespace kelvory::server
