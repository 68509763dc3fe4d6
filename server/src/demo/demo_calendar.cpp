/*
 * Adds the demo person's calendar feed from the iCalendar file in the program's resources, naming
 * and colouring it.
 */
#include "demo/demo_calendar.h"

#include "calendar/calendar_feed_store.h"
#include "calendar/calendar_import.h"

#include <QFile>

#include <stdexcept>

namespace kelvory::server {

void addDemoCalendar(const Database &db, qint64 demoId)
{
    QFile file(QStringLiteral(":/demo/demo-calendar.ics"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the demo calendar is missing from the program");
    FeedSettings settings;
    settings.name = QStringLiteral("Team calendar");
    settings.colour = QStringLiteral("#0ea5e9");
    // The new feed is inserted first, and its id then receives the imported events.
    replaceFeedEvents(db, insertCalendarFeed(db, demoId, settings), importCalendar(file.readAll()));
}

} // namespace kelvory::server
