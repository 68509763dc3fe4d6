#pragma once

#include "http/connection_limits.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <functional>

namespace kelvory::server {

struct ServerOptions
{
    // Whether "/" offers the page where a person creates an account.
    bool signupPage = true;
    // Sign-in throttling, all counted within the window. Failures of one account from one address
    // before that pair must wait:
    int maxFailures = 10;
    // Failures from one address, whatever the account, before the address must wait (loose, since
    // many people may share an address behind a proxy):
    int maxAddressFailures = 100;
    // Failures of one account from anywhere after which each sign-in to it is delayed, never refused,
    // so the right password from a new address still works while someone guesses:
    int slowAccountFailures = 20;
    std::chrono::milliseconds slowSignInDelay { 2000 };
    // Successful sign-ins per account, and accounts made from the sign-up page per address:
    int maxSignIns = 30;
    int maxSignups = 5;
    std::chrono::seconds throttleWindow { 15 * 60 };
    // Threads that hash and check passwords beside the server's own thread.
    int passwordThreads = 2;
    // Threads that read and serialise task lists beside the server's own thread.
    int readerThreads = 2;
    // Largest attachment accepted, in bytes; a larger upload is refused with 413.
    qint64 attachmentLimit = 25 * 1024 * 1024;
    // Sizes, deadlines and the number of connections.
    ConnectionLimits connections;
    // Where people reach the service ("https://todo.example.org", no trailing slash), which starts
    // every address handed out (attachments, public links, invitations); empty means the listen address.
    QString publicUrl;
    // The zone in which due dates and times are read when tasks complete themselves.
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    // The current time; tests move it by hand instead of waiting.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace kelvory::server
