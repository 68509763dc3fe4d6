/*
 * Builds a route wrapper that resolves the bearer token to a session, then calls the wrapped
 * handler with the caller's user id and token id. Both refusals are 401 answers carrying a
 * "WWW-Authenticate: Bearer" header.
 */
#include "accounts/authentication.h"

#include "accounts/tokens.h"
#include "http/http_error.h"
#include "http/http_request.h"

namespace kelvory::server {

namespace {

HttpError unauthorized(const QString &detail)
{
    return HttpError(StatusCode::Unauthorized, detail).withHeader("WWW-Authenticate", "Bearer");
}

} // namespace

RouteHandler requireToken(const Database &db, AuthenticatedHandler handler)
{
    // db is captured by reference, so it must outlive the returned handler.
    return [&db, handler = std::move(handler)](const RouteRequest &request) {
        const std::optional<QString> token = bearerToken(request.http);
        if (!token)
            throw unauthorized(QStringLiteral("Authentication credentials were not provided."));
        // An empty token is refused without a database lookup.
        const std::optional<SessionToken> session = token->isEmpty() ? std::nullopt : findToken(db, *token);
        if (!session)
            throw unauthorized(QStringLiteral("Invalid token."));
        return handler(request, Caller { session->userId, session->id });
    };
}

} // namespace kelvory::server
