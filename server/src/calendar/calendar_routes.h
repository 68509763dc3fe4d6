#pragma once

#include "http/server_options.h"
#include "http/worker_pool.h"

namespace kelvory::server {

class Database;
class Router;

// What the calendar route works with; outlives the router.
struct CalendarContext
{
    const Database &db;
    const ServerOptions &options;
    WorkerPool &readers;
};

// GET /api/calendar-events/?from=DATE&to=DATE: the occurrences of the caller's own calendar feeds
// on those days (both included) in the service's time zone, sorted by start. Ranges are at most 400
// days; an answer holds at most 10,000 occurrences, the earliest, and says so with
// X-Kelvory-Truncated: 1 when it left some out.
void addCalendarRoutes(Router &router, const CalendarContext &context);

} // namespace kelvory::server
