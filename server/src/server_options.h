#pragma once

#include <chrono>

namespace kelvory::server {

struct ServerOptions
{
    // Whether "/" offers the page where a person creates an account.
    bool signupPage = true;
    // Failed sign-ins allowed per account and per connection address within the window.
    int maxFailures = 10;
    std::chrono::seconds throttleWindow { 15 * 60 };
};

} // namespace kelvory::server
