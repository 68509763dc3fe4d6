#pragma once

namespace kelvory::server {

class Router;
struct PasswordServices;

// POST /api/token/password/ (sign-in, answers a session token), POST /api/sign-out/ (revokes the
// token the request was sent with) and POST /api/sign-out-everywhere/ (revokes every token of the
// person, this one included).
void addSessionRoutes(Router &router, const PasswordServices &services);

} // namespace kelvory::server
