#pragma once

#include <QDateTime>
#include <QTimeZone>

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
    // Largest attachment accepted, in bytes; a larger upload is refused with 413.
    qint64 attachmentLimit = 25 * 1024 * 1024;
    // The zone in which due dates and times are read when tasks complete themselves.
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    // The current time; tests move it by hand instead of waiting.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace kelvory::server
