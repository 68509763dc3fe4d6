/*
 * Serves the invited side of shares: the caller's pending invitations, plus the accept and decline
 * actions, each through withCaller and the share store. Accept and decline run in a
 * WriteTransaction and commit only when the store reports that the id was one of the caller's
 * invitations.
 */
#include "sharing/invitation_routes.h"

#include "http/http_answers.h"
#include "http/http_error.h"
#include "sharing/share_store.h"
#include "storage/write_transaction.h"

namespace kelvory::server {

namespace {

HttpError noSuchInvitation()
{
    return HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
}

QHttpServerResponse listInvitations(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // pollAnswer wraps the list, which the store builds for this caller only.
    return pollAnswer(request.http, invitationList(context.db, caller.userId));
}

QHttpServerResponse accept(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    // A false result, such as an id that is not the caller's invitation, gives a 404 and nothing
    // is committed.
    if (!acceptInvitation(context.db, caller.userId, request.ids.at(0)))
        throw noSuchInvitation();
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

QHttpServerResponse decline(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    // Same rule as accept: an unknown invitation gives a 404 without a commit.
    if (!declineInvitation(context.db, caller.userId, request.ids.at(0)))
        throw noSuchInvitation();
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

void addInvitationRoutes(Router &router, TaskDataContextPtr context)
{
    router.add(Method::Get, QStringLiteral("/api/invitations/"), withCaller(context, listInvitations));
    router.add(Method::Post, QStringLiteral("/api/invitations/<id>/accept/"), withCaller(context, accept));
    router.add(Method::Post, QStringLiteral("/api/invitations/<id>/decline/"), withCaller(context, decline));
}

} // namespace kelvory::server
