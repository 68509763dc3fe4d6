/*
 * Serves the owner's side of person-to-person shares of a group or a task: listing them, inviting
 * an e-mail address with read or write access, changing that access and revoking. Each handler is
 * wrapped by withCaller and checks that the caller owns the shared item, either through
 * requireItemOwner directly or through ownedShareItem. Each answer is built with shareJson. The
 * writing handlers do the ownership check, the change and the shareJson read inside one
 * WriteTransaction, and they commit only after the answer is built, so the answer shows the row as
 * it is committed.
 */
#include "share_routes.h"

#include "account_validation.h"
#include "database.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/http_request.h"
#include "share_records.h"
#include "share_sightings.h"
#include "shared_item.h"
#include "task_data.h"
#include "users.h"
#include "write_transaction.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// Empty unless the sign-up page is switched on; shareJson then gives waiting shares no invite
// address.
QString inviteBase(const TaskDataContext &context)
{
    return context.options.signupPage ? context.publicUrl : QString();
}

// "read" or "write" from the body's "access"; `fallback` when it is absent.
std::optional<QString> readAccess(const Json &body, const std::optional<QString> &fallback, FieldErrors &errors)
{
    // Only a string equal to "read" or "write" passes. Anything else, such as the number 2,
    // records a field error quoting it (2 is dumped as "2") and yields nullopt, so callers must
    // check the errors before using the result.
    const auto it = body.find("access");
    if (it == body.end())
        return fallback;
    const QString access = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    if (access == QLatin1String("read") || access == QLatin1String("write"))
        return access;
    errors.add(QStringLiteral("access"),
        QStringLiteral("\"%1\" is not a valid choice.")
            .arg(it->is_string() ? access : QString::fromStdString(it->dump())));
    return std::nullopt;
}

// The item of share `shareId` once the caller is known to own it.
SharedItem ownedShareItem(const Database &db, qint64 userId, qint64 shareId)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT category_id, todo_id FROM shares WHERE id = ?"), { shareId });
    if (!row.next())
        throw HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
    const SharedItem item = row.value(0).isNull() ? SharedItem { false, row.value(1).toLongLong() }
                                                  : SharedItem { true, row.value(0).toLongLong() };
    // Throws when the caller does not own the item, so a share on someone else's item stops here.
    requireItemOwner(db, userId, item);
    return item;
}

QHttpServerResponse listShares(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const SharedItem item = itemFromQuery(request.http);
    requireItemOwner(context.db, caller.userId, item);
    QSqlQuery rows = context.db.run(
        QStringLiteral("SELECT id, user_id, status FROM shares WHERE %1 = ? ORDER BY id").arg(item.column()),
        { item.id });
    Json shares = Json::array();
    while (rows.next()) {
        Json share = shareJson(context.db, context.keys, rows.value(0).toLongLong(), inviteBase(context));
        // A load noted but not yet stored by upkeep counts already.
        const std::optional<qint64> seen = rows.value(2).toString() == QLatin1String("accepted")
            ? context.sightings.pending(rows.value(1).toLongLong())
            : std::nullopt;
        // Only accepted shares are looked up. When a pending sighting exists, it replaces the
        // last_seen_at from shareJson with that instant, written in UTC ISO form with
        // milliseconds.
        if (seen)
            share["last_seen_at"]
                = QDateTime::fromMSecsSinceEpoch(*seen, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
        shares.push_back(std::move(share));
    }
    return jsonAnswer(shares);
}

QHttpServerResponse invite(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // Field problems are gathered rather than thrown, so one answer can name both email and
    // access. The email is trimmed before it is checked.
    const Json body = jsonObjectBody(request.http);
    const SharedItem item = itemFromBody(body);
    FieldErrors errors;
    QString email;
    if (const auto it = body.find("email"); it == body.end())
        errors.add(QStringLiteral("email"), QStringLiteral("This field is required."));
    else if (!it->is_string())
        errors.add(QStringLiteral("email"), QStringLiteral("Enter a valid email address."));
    else if (email = QString::fromStdString(it->get<std::string>()).trimmed(); emailProblem(email))
        errors.add(QStringLiteral("email"), *emailProblem(email));
    // Access falls back to "read" when the body leaves it out.
    const std::optional<QString> access = readAccess(body, QStringLiteral("read"), errors);

    // Ownership is checked before the field errors are raised, so a caller who does not own the
    // item gets that failure even when the body is bad.
    WriteTransaction transaction(context.db);
    requireItemOwner(context.db, caller.userId, item);
    // The self check and the duplicate check compare emailKey forms and run only on an otherwise
    // valid body. A second invitation of the same address to the same item is refused.
    if (errors.isEmpty()) {
        const std::optional<UserRecord> self = findUserById(context.db, caller.userId);
        if (self && emailKey(self->email) == emailKey(email))
            errors.add(QStringLiteral("email"), QStringLiteral("You cannot share with yourself."));
        else if (context.db
                     .run(QStringLiteral("SELECT 1 FROM shares WHERE %1 = ? AND email_key = ?").arg(item.column()),
                         { item.id, emailKey(email) })
                     .next())
            errors.add(QStringLiteral("email"), QStringLiteral("This is already shared with that address."));
    }
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    // access is set at this point, because readAccess returns nullopt only after adding an error,
    // and that error has already thrown.
    const qint64 shareId = item.isGroup ? shareGroup(context.db, caller.userId, item.id, email, *access)
                                        : shareTask(context.db, caller.userId, item.id, email, *access);
    // Built before the commit, so the answer reads the new row inside the same transaction.
    const Json share = shareJson(context.db, context.keys, shareId, inviteBase(context));
    transaction.commit();
    return jsonAnswer(share, StatusCode::Created);
}

QHttpServerResponse changeAccess(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const Json body = jsonObjectBody(request.http);
    WriteTransaction transaction(context.db);
    // request.ids.at(0) is the share id from the route, and ownership is checked before the body
    // is validated.
    ownedShareItem(context.db, caller.userId, request.ids.at(0));
    FieldErrors errors;
    const std::optional<QString> access = readAccess(body, std::nullopt, errors);
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    // A body without "access" changes nothing and still answers with the current share.
    if (access)
        context.db.run(QStringLiteral("UPDATE shares SET access = ? WHERE id = ?"), { *access, request.ids.at(0) });
    const Json share = shareJson(context.db, context.keys, request.ids.at(0), inviteBase(context));
    transaction.commit();
    return jsonAnswer(share);
}

QHttpServerResponse revoke(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    ownedShareItem(context.db, caller.userId, request.ids.at(0));
    // Removes the share row whatever its status.
    context.db.run(QStringLiteral("DELETE FROM shares WHERE id = ?"), { request.ids.at(0) });
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

// Every route needs a signed-in caller, and the <id> routes hand the share id to the handler
// through request.ids.
void addShareRoutes(Router &router, TaskDataContextPtr context)
{
    router.add(Method::Get, QStringLiteral("/api/shares/"), withCaller(context, listShares));
    router.add(Method::Post, QStringLiteral("/api/shares/"), withCaller(context, invite));
    router.add(Method::Patch, QStringLiteral("/api/shares/<id>/"), withCaller(context, changeAccess));
    router.add(Method::Delete, QStringLiteral("/api/shares/<id>/"), withCaller(context, revoke));
}

} // namespace kelvory::server
