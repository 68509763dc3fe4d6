#pragma once

#include <QDeadlineTimer>

#include <chrono>

namespace kelvory::server {

// The monotonic clock the connection limits are measured on, in milliseconds.
inline qint64 monotonicMs()
{
    return QDeadlineTimer::current().deadline();
}

// What one connection may take of the service before it is refused or closed.
struct ConnectionLimits
{
    // Request line and headers together; more is refused with 431.
    int maxHeadBytes = 16 * 1024;
    // A JSON or form body; more is refused with 413 (uploads have the attachment limit instead).
    long long maxBodyBytes = 1024 * 1024;
    // From the first byte of a request (or the opening of the connection) to the end of its headers.
    std::chrono::milliseconds headTimeout { 10'000 };
    // Between requests on a kept-alive connection, and without progress while a body or an answer
    // is under way.
    std::chrono::milliseconds idleTimeout { 60'000 };
    // Longest wait for the service's own answer before the connection is given up.
    std::chrono::milliseconds answerTimeout { 120'000 };
    // Open connections; at the cap the connection idle the longest is closed to make room.
    int maxConnections = 1000;
    // Open connections from one address (IPv6: one /64 network); a newcomer past it only takes the
    // place of one of that address's own idle connections, so one address cannot fill the cap.
    // 0 turns the limit off (a proxy on the same machine, say).
    int maxConnectionsPerAddress = 100;
    // A connection is only closed to make room once it is this old (when it never had an answer) or
    // has been idle this long (when it had), so a flood of new sockets cannot push a client out
    // before its request is read.
    std::chrono::milliseconds evictionGrace { 1000 };
};

} // namespace kelvory::server
