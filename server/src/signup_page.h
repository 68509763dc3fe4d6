#pragma once

namespace kelvory::server {

class Database;
class Router;

// GET / shows the page where a person creates an account; POST / creates it (checked exactly as
// createUser checks) and shows either a success line or the form again with field messages.
void addSignupPage(Router &router, Database &db);

} // namespace kelvory::server
