#include "storage/calendar_feed_schema.h"

namespace kelvory::server {

QStringList calendarFeedSchema()
{
    return {
        // url is set for feeds that are fetched again periodically; file feeds keep what was imported.
        QStringLiteral("CREATE TABLE calendar_feeds ("
                       " id INTEGER PRIMARY KEY,"
                       " user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                       " name TEXT NOT NULL,"
                       " colour TEXT,"
                       " url TEXT,"
                       " refreshed_at BIGINT NOT NULL,"
                       " created_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX calendar_feeds_user ON calendar_feeds (user_id)"),
        // One row per VEVENT: component is a VCALENDAR holding the event and the time zones it uses.
        // first_start and last_end (UTC seconds, with a margin) bound every occurrence, so a range
        // query reads only the events that can touch it; last_end is NULL for endless recurrences.
        QStringLiteral("CREATE TABLE calendar_events ("
                       " id INTEGER PRIMARY KEY,"
                       " feed_id INTEGER NOT NULL REFERENCES calendar_feeds (id) ON DELETE CASCADE,"
                       " first_start BIGINT NOT NULL,"
                       " last_end BIGINT,"
                       " component TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX calendar_events_feed ON calendar_events (feed_id, first_start)"),
    };
}

} // namespace kelvory::server
