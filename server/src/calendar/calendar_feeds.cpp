/*
 * Adds or refreshes a calendar feed from iCalendar text by parsing it first and then storing the
 * feed and its events in one write transaction.
 */
#include "calendar/calendar_feeds.h"

#include "calendar/calendar_feed_store.h"
#include "calendar/calendar_import.h"
#include "storage/write_transaction.h"

namespace kelvory::server {

AddedFeed addCalendarFeed(const Database &db, qint64 userId, const FeedSettings &settings, const QByteArray &ics)
{
    // Parsing happens before the transaction opens, so a CalendarFormatError leaves the database
    // untouched.
    const std::vector<ImportedEvent> events = importCalendar(ics);
    WriteTransaction transaction(db);
    const qint64 id = insertCalendarFeed(db, userId, settings);
    // The result is not checked because the feed was inserted in this same transaction.
    replaceFeedEvents(db, id, events);
    transaction.commit();
    return { id, events.size() };
}

std::optional<std::size_t> refreshCalendarFeed(const Database &db, qint64 feedId, const QByteArray &ics)
{
    const std::vector<ImportedEvent> events = importCalendar(ics);
    WriteTransaction transaction(db);
    if (!replaceFeedEvents(db, feedId, events))
        return std::nullopt;
    transaction.commit();
    return events.size();
}

} // namespace kelvory::server
