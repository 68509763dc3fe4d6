#pragma once

#include "calendar/feed_settings.h"

#include <QByteArray>

#include <cstddef>
#include <optional>

namespace kelvory::server {

class Database;

struct AddedFeed
{
    qint64 id = 0;
    std::size_t eventCount = 0;
};

// Adds a feed of `userId` with the events of the iCalendar text `ics`, in one transaction.
// Throws CalendarFormatError (and adds nothing) when `ics` is not iCalendar.
AddedFeed addCalendarFeed(const Database &db, qint64 userId, const FeedSettings &settings, const QByteArray &ics);

// Replaces the feed's events with those of `ics` and returns their number. Throws
// CalendarFormatError when `ics` is not iCalendar; the feed then keeps the events it had. Returns
// nothing when the feed no longer exists.
std::optional<std::size_t> refreshCalendarFeed(const Database &db, qint64 feedId, const QByteArray &ics);

} // namespace kelvory::server
