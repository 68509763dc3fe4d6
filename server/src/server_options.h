#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>

namespace kelvory::server {

struct ServerOptions
{
    // Whether "/" offers the page where a person creates an account.
    bool signupPage = true;
    // Failed sign-ins allowed per account and per connection address within the window.
    int maxFailures = 10;
    std::chrono::seconds throttleWindow { 15 * 60 };
    // The current time; tests move it by hand instead of waiting.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace kelvory::server
