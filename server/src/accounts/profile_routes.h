#pragma once

namespace kelvory::server {

class Database;
class Router;

// GET and PATCH /api/auth/me/: the signed-in person's profile.
void addProfileRoutes(Router &router, const Database &db);

} // namespace kelvory::server
