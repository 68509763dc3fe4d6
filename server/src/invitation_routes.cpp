/*
 * Registers three caller-bound routes for the caller's pending share invitations: list, accept and
 * decline. The list is answered through pollAnswer, so an unchanged list gives 304. Accept and
 * decline each run in a write transaction and give 404 when the id does not name one of the
 * caller's invited shares.
 */
#include "invitation_routes.h"

#include "database.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "share_records.h"
#include "task_data.h"
#include "write_transaction.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

HttpError noSuchInvitation()
{
    return HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
}

QHttpServerResponse listInvitations(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // A share counts as a list when category_id is set and as a task otherwise, and target_name
    // takes the matching name or title. from_name falls back to the owner's username when the
    // owner's name is null or empty.
    QSqlQuery rows = context.db.run(
        QStringLiteral("SELECT s.id, CASE WHEN s.category_id IS NULL THEN 'task' ELSE 'list' END,"
                       "  COALESCE(c.name, t.title), s.access, COALESCE(NULLIF(o.name, ''), o.username), o.email"
                       " FROM shares s JOIN users o ON o.id = s.owner_id"
                       " LEFT JOIN categories c ON c.id = s.category_id LEFT JOIN todos t ON t.id = s.todo_id"
                       " WHERE s.user_id = ? AND s.status = 'invited' ORDER BY s.id"),
        { caller.userId });
    Json invitations = Json::array();
    while (rows.next()) {
        invitations.push_back(
            Json { { "id", rows.value(0).toLongLong() }, { "target_kind", rows.value(1).toString().toStdString() },
                { "target_name", rows.value(2).toString().toStdString() },
                { "access", rows.value(3).toString().toStdString() },
                { "from_name", rows.value(4).toString().toStdString() },
                { "from_email", rows.value(5).toString().toStdString() } });
    }
    return pollAnswer(request.http, invitations);
}

QHttpServerResponse accept(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    // ids.at(0) is the <id> from the path. The commit is reached only when acceptInvitation
    // reports that a share was found.
    if (!acceptInvitation(context.db, caller.userId, request.ids.at(0)))
        throw noSuchInvitation();
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

QHttpServerResponse decline(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    // RETURNING id gives a row only when a share was actually deleted. So an unknown id, another
    // person's share, or an accepted share all give the same 404.
    const bool found = context.db
                           .run(QStringLiteral("DELETE FROM shares WHERE id = ? AND user_id = ? AND status = 'invited'"
                                               " RETURNING id"),
                               { request.ids.at(0), caller.userId })
                           .next();
    if (!found)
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
