#pragma once

#include "accounts/users.h"
#include "http/route_answer.h"
#include "http/server_options.h"

#include <QHostAddress>
#include <QString>

#include <functional>

namespace kelvory::server {

class Database;
class HttpError;
class WorkerPool;

// What checking a password needs: the accounts, the throttle settings and the threads that hash.
struct PasswordServices
{
    const Database &db;
    const ServerOptions &options;
    WorkerPool &pool;
};

// Checks a login and password as a sign-in does, with the password checked on the worker pool.
// Throttles, per `address`: failures of the account from that address and failures from that
// address for any account lock for the window (429 with Retry-After); many failures of the account
// from anywhere only delay each attempt; many successful sign-ins to one account also lock. The
// answer is `accepted(account)` for the right password (a success is counted), else
// `refused(error)` with 429 or 400 (a failure is counted).
RouteAnswer checkCredentials(const PasswordServices &services, const QString &login, const QString &password,
    const QHostAddress &address, std::function<QHttpServerResponse(const UserRecord &)> accepted,
    std::function<QHttpServerResponse(const HttpError &)> refused);

} // namespace kelvory::server
