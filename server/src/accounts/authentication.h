#pragma once

#include "http/router.h"

#include <functional>

namespace kelvory::server {

class Database;

// The signed-in person behind a request and the token they sent.
struct Caller
{
    qint64 userId = 0;
    qint64 tokenId = 0;
};

using AuthenticatedHandler = std::function<RouteAnswer(const RouteRequest &, const Caller &)>;

// Wraps `handler` so it runs only for a request with a valid bearer token; any other request is
// answered 401 ("Authentication credentials were not provided." without a bearer token,
// "Invalid token." with a malformed, unknown or revoked one).
RouteHandler requireToken(const Database &db, AuthenticatedHandler handler);

} // namespace kelvory::server
