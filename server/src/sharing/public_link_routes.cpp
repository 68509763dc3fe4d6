/*
 * Serves public links. The owner's routes list, create, change, rotate and delete the read-only
 * link of a group or task, and a separate public page can be opened by anyone holding a signed
 * address. Owner routes check ownership inside a WriteTransaction before touching the link, and
 * they build the answer with publicLinkJson before committing. The public page checks the
 * address's key against the stored generation and row secret, renders from a plain read, and then
 * counts the view in its own short transaction.
 */
#include "sharing/public_link_routes.h"

#include "http/body_reader.h"
#include "http/http_answers.h"
#include "http/logging.h"
#include "sharing/public_link_store.h"
#include "sharing/public_page_html.h"
#include "sharing/shared_item.h"
#include "storage/database.h"
#include "storage/write_transaction.h"

#include <QUrlQuery>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// The item of link `linkId` once the caller is known to own it.
SharedItem ownedLinkItem(const Database &db, qint64 userId, qint64 linkId)
{
    // A missing link reaches requireOwnedItem as nullopt.
    const std::optional<StoredLink> link = findLink(db, linkId);
    return requireOwnedItem(db, userId, link ? std::optional(link->item) : std::nullopt);
}

Json linkAnswer(const TaskDataContext &context, qint64 linkId)
{
    // Addresses start with the service's public URL.
    return publicLinkJson(context.db, context.keys, linkId, context.publicUrl);
}

QHttpServerResponse listLinks(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const SharedItem item = itemFromQuery(request.http);
    requireItemOwner(context.db, caller.userId, item);
    Json links = Json::array();
    for (const qint64 linkId : linksOf(context.db, item))
        links.push_back(linkAnswer(context, linkId));
    return jsonAnswer(links);
}

// An item has at most one link; asking again hands back the one it has.
QHttpServerResponse publish(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    BodyReader body(request.http);
    const SharedItem item = itemFromBody(body);
    WriteTransaction transaction(context.db);
    requireItemOwner(context.db, caller.userId, item);
    // The lookup and the create share one transaction. An existing link is returned with 200, and
    // a new one with 201.
    const QList<qint64> existing = linksOf(context.db, item);
    const qint64 linkId = existing.isEmpty() ? createLink(context.db, caller.userId, item) : existing.constFirst();
    const Json link = linkAnswer(context, linkId);
    transaction.commit();
    return jsonAnswer(link, existing.isEmpty() ? StatusCode::Created : StatusCode::Ok);
}

QHttpServerResponse rotate(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 linkId = request.ids.at(0);
    WriteTransaction transaction(context.db);
    // Ownership is checked first. The rotation then moves the generation and the secret, so the
    // address in the answer is already the new one.
    ownedLinkItem(context.db, caller.userId, linkId);
    rotateLink(context.db, linkId);
    const Json link = linkAnswer(context, linkId);
    transaction.commit();
    return jsonAnswer(link);
}

QHttpServerResponse changeLink(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 linkId = request.ids.at(0);
    BodyReader body(request.http);
    WriteTransaction transaction(context.db);
    ownedLinkItem(context.db, caller.userId, linkId);
    // An absent show_completed changes nothing, and the current link is returned.
    const std::optional<bool> showCompleted = body.boolean("show_completed");
    body.finish();
    if (showCompleted)
        setLinkShowsCompleted(context.db, linkId, *showCompleted);
    const Json link = linkAnswer(context, linkId);
    transaction.commit();
    return jsonAnswer(link);
}

QHttpServerResponse unpublish(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    ownedLinkItem(context.db, caller.userId, request.ids.at(0));
    // Deleting the row makes every address of the link fail, since the key check needs the row.
    deleteLink(context.db, request.ids.at(0));
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

// Anybody with the address sees the page. The page is read without the write lock; the view is
// then counted in a short write that checks the link still exists in the generation the address was
// made for (a busy database costs the count, not the page).
QHttpServerResponse showPublicPage(const TaskDataContext &context, const RouteRequest &request)
{
    const qint64 linkId = request.ids.at(0);
    // The key is the signature carried in the address's ?key=.
    const QString key = QUrlQuery(request.http.url()).queryItemValue(QStringLiteral("key"));
    const std::optional<StoredLink> link = findLink(context.db, linkId);
    // An unknown id and a wrong or stale key both get the same not-found page.
    if (!link || !publicLinkKeyMatches(context.keys, linkId, *link, key))
        return htmlAnswer(publicLinkGoneHtml(), StatusCode::NotFound);
    const PublicPage page = publicPage(context.db, context.clock(), *link);
    try {
        WriteTransaction transaction(context.db);
        // The generation read above is passed along, so a rotation between the read and the count
        // does not credit the new address.
        countLinkView(context.db, linkId, link->generation);
        transaction.commit();
    } catch (const DatabaseBusy &) {
        qCInfo(lcServer) << "A public link view was not counted: the database is busy.";
    }
    return htmlAnswer(publicPageHtml(page));
}

} // namespace

void addPublicLinkRoutes(Router &router, TaskDataContextPtr context)
{
    router.add(Method::Get, QStringLiteral("/api/public-links/"), withCaller(context, listLinks));
    router.add(Method::Post, QStringLiteral("/api/public-links/"), withCaller(context, publish));
    router.add(Method::Patch, QStringLiteral("/api/public-links/<id>/"), withCaller(context, changeLink));
    router.add(Method::Delete, QStringLiteral("/api/public-links/<id>/"), withCaller(context, unpublish));
    router.add(Method::Post, QStringLiteral("/api/public-links/<id>/rotate/"), withCaller(context, rotate));
    // The page route gets no caller and relies on the key alone.
    router.addPublic(Method::Get, QStringLiteral("/public/<id>/"),
        [context](const RouteRequest &request) { return showPublicPage(*context, request); });
}

} // namespace kelvory::server
