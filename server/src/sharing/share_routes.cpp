/*
 * Owner-only HTTP handlers for listing, inviting, changing and revoking the people an item is
 * shared with. Each handler first finds the item: from the query, from the body, or from the share
 * id in the path. It then checks that the caller owns that item before calling the share_store
 * functions, and answers with shareJson. The writes, their checks and the reading of the answer
 * all happen inside one WriteTransaction, which is committed only after the answer has been built.
 */
#include "sharing/share_routes.h"

#include "accounts/account_validation.h"
#include "accounts/users.h"
#include "http/body_reader.h"
#include "http/http_answers.h"
#include "sharing/share_sightings.h"
#include "sharing/share_store.h"
#include "sharing/shared_item.h"
#include "storage/write_transaction.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

QString inviteBase(const TaskDataContext &context)
{
    // A null QString makes shareJson leave invite_url empty, so invite addresses are only handed
    // out when the service offers a sign-up page to open them.
    return context.options.signupPage ? context.publicUrl : QString();
}

// The only values choice() accepts for "access".
const QStringList accessChoices { QStringLiteral("read"), QStringLiteral("write") };

// Throws 404 when no share has this id, and otherwise the refusals of requireItemOwner; the
// share's item is returned once the caller is known to own it.
SharedItem ownedShareItem(const Database &db, qint64 userId, qint64 shareId)
{
    return requireOwnedItem(db, userId, sharedItemOf(db, shareId));
}

QHttpServerResponse listShares(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const SharedItem item = itemFromQuery(request.http);
    requireItemOwner(context.db, caller.userId, item);
    Json shares = Json::array();
    for (const ShareRow &row : sharesOf(context.db, item)) {
        Json share = shareJson(context.db, context.keys, row.id, inviteBase(context));
        // A load noted but not yet stored by upkeep counts already.
        const std::optional<qint64> seen = row.accepted ? context.sightings.pending(row.userId) : std::nullopt;
        // Replaces the stored last_seen_at from shareJson with the newer in-memory moment, in the
        // same ISO UTC format with milliseconds.
        if (seen)
            share["last_seen_at"]
                = QDateTime::fromMSecsSinceEpoch(*seen, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
        shares.push_back(std::move(share));
    }
    return jsonAnswer(shares);
}

QHttpServerResponse invite(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    BodyReader body(request.http);
    const SharedItem item = itemFromBody(body);
    QString email;
    // The email is trimmed before it is checked, and it stays empty when the value is refused, so
    // the later checks are skipped through hasErrors().
    if (body.require("email")) {
        const BodyReader::Json *value = body.find("email");
        if (!value->is_string())
            body.refuse("email", QStringLiteral("Enter a valid email address."));
        else if (email = QString::fromStdString(value->get<std::string>()).trimmed(); emailProblem(email))
            body.refuse("email", *emailProblem(email));
    }
    // A missing "access" key means "read"; a given one must be "read" or "write", and otherwise
    // choice() records a refusal.
    const std::optional<QString> access
        = body.find("access") ? body.choice("access", accessChoices) : QStringLiteral("read");

    // The ownership check, the self and duplicate checks and the insert all run in one
    // transaction, so the duplicate check sees the same rows the insert is added to.
    WriteTransaction transaction(context.db);
    requireItemOwner(context.db, caller.userId, item);
    // These checks need a valid email, so they run only when no field was refused. Addresses are
    // compared by emailKey, so differently written forms of one address count as the same.
    if (!body.hasErrors()) {
        const std::optional<UserRecord> self = findUserById(context.db, caller.userId);
        if (self && emailKey(self->email) == emailKey(email))
            body.refuse("email", QStringLiteral("You cannot share with yourself."));
        else if (isSharedWith(context.db, item, emailKey(email)))
            body.refuse("email", QStringLiteral("This is already shared with that address."));
    }
    // Throws with every refusal gathered so far; past this line, email is valid and access holds a
    // value.
    body.finish();
    const qint64 shareId = shareItem(context.db, caller.userId, item, email, *access);
    const Json share = shareJson(context.db, context.keys, shareId, inviteBase(context));
    // Committed only after shareJson has read the new row, so the answer shows the share exactly
    // as it was stored.
    transaction.commit();
    return jsonAnswer(share, StatusCode::Created);
}

QHttpServerResponse changeAccess(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 shareId = request.ids.at(0);
    BodyReader body(request.http);
    WriteTransaction transaction(context.db);
    // Only the thrown refusal matters here; the item itself is not needed.
    ownedShareItem(context.db, caller.userId, shareId);
    const std::optional<QString> access = body.choice("access", accessChoices);
    body.finish();
    // When no access value results, the share is left as it was and returned unchanged.
    if (access)
        setShareAccess(context.db, shareId, *access);
    const Json share = shareJson(context.db, context.keys, shareId, inviteBase(context));
    transaction.commit();
    return jsonAnswer(share);
}

QHttpServerResponse revoke(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    // The ownership check comes first, so a share that does not exist is answered 404 rather than
    // silently deleted; success has no body.
    ownedShareItem(context.db, caller.userId, request.ids.at(0));
    deleteShare(context.db, request.ids.at(0));
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

// withCaller passes in the calling account, and the <id> in a path arrives as request.ids[0].
void addShareRoutes(Router &router, TaskDataContextPtr context)
{
    router.add(Method::Get, QStringLiteral("/api/shares/"), withCaller(context, listShares));
    router.add(Method::Post, QStringLiteral("/api/shares/"), withCaller(context, invite));
    router.add(Method::Patch, QStringLiteral("/api/shares/<id>/"), withCaller(context, changeAccess));
    router.add(Method::Delete, QStringLiteral("/api/shares/<id>/"), withCaller(context, revoke));
}

} // namespace kelvory::server
