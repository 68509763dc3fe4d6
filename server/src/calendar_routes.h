#pragma once

namespace kelvory::server {

class Database;
class Router;

// GET /api/calendar-events/?from=DATE&to=DATE: the occurrences of the caller's own calendar feeds
// on those local days (both included), sorted by start.
void addCalendarRoutes(Router &router, const Database &db);

} // namespace kelvory::server
