#pragma once

namespace kelvory::server {

class Router;
struct PasswordServices;

// GET / shows the page where a person creates an account; POST / creates it (checked exactly as
// createUser checks, the password hashed on the worker pool, a limited number per address) and shows
// either a success line or the form again with field messages. Opened from an invite address, the
// page also lets a person with an account sign in (throttled like any sign-in) and take the invitation.
void addSignupPage(Router &router, const PasswordServices &services);

} // namespace kelvory::server
