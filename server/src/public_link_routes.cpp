/*
 * Lets an owner publish one task or one category as a read-only web page, and serves that page to
 * anyone holding its signed address. The owner routes under /api/public-links/ list, create,
 * change, rotate and delete link rows. Each first checks ownership through requireItemOwner or
 * requireLinkOwner and answers with publicLinkJson. Each write commits its WriteTransaction only
 * after the answer JSON is built from the changed row. The public route /public/<id>/ checks the
 * key against the row's generation and secret, reads the page outside any transaction, then counts
 * the view in a separate short write.
 */
#include "public_link_routes.h"

#include "auto_complete.h"
#include "database.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/http_request.h"
#include "http/logging.h"
#include "public_page_html.h"
#include "share_records.h"
#include "shared_item.h"
#include "write_transaction.h"

#include <QUrlQuery>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// The owner's view of link `linkId`: the refusals of requireItemOwner, 404 for no such link.
void requireLinkOwner(const Database &db, qint64 userId, qint64 linkId)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT category_id, todo_id FROM public_links WHERE id = ?"), { linkId });
    if (!row.next())
        throw HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
    requireItemOwner(db, userId,
        row.value(0).isNull() ? SharedItem { false, row.value(1).toLongLong() }
                              : SharedItem { true, row.value(0).toLongLong() });
}

Json linkAnswer(const TaskDataContext &context, qint64 linkId)
{
    return publicLinkJson(context.db, context.keys, linkId, context.publicUrl);
}

QHttpServerResponse listLinks(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // The column name comes from item.column() and is placed in the SQL text, while the id is
    // bound. An item with no link gives an empty array.
    const SharedItem item = itemFromQuery(request.http);
    requireItemOwner(context.db, caller.userId, item);
    QSqlQuery ids
        = context.db.run(QStringLiteral("SELECT id FROM public_links WHERE %1 = ?").arg(item.column()), { item.id });
    Json links = Json::array();
    while (ids.next())
        links.push_back(linkAnswer(context, ids.value(0).toLongLong()));
    return jsonAnswer(links);
}

// An item has at most one link; asking again hands back the one it has.
QHttpServerResponse publish(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const SharedItem item = itemFromBody(jsonObjectBody(request.http));
    WriteTransaction transaction(context.db);
    requireItemOwner(context.db, caller.userId, item);
    // The lookup and the insert run in the same transaction. An existing link is answered 200; a
    // new row with a fresh row secret is answered 201.
    QSqlQuery existing
        = context.db.run(QStringLiteral("SELECT id FROM public_links WHERE %1 = ?").arg(item.column()), { item.id });
    StatusCode status = StatusCode::Ok;
    qint64 linkId = 0;
    if (existing.next()) {
        linkId = existing.value(0).toLongLong();
    } else {
        linkId = insertedId(context.db.run(
            QStringLiteral(
                "INSERT INTO public_links (owner_id, %1, secret, created_at) VALUES (?, ?, ?, ?) RETURNING id")
                .arg(item.column()),
            { caller.userId, item.id, LinkKeys::newRowSecret(), QDateTime::currentMSecsSinceEpoch() }));
        status = StatusCode::Created;
    }
    const Json link = linkAnswer(context, linkId);
    transaction.commit();
    return jsonAnswer(link, status);
}

// A new address: the generation and the row secret move on, so the old signature no longer matches.
QHttpServerResponse rotate(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // Raising the generation and replacing the secret changes the signed subject
    // link/<id>/<generation>/<secret>, so the old key no longer verifies. The view count and last
    // view time restart for the new address.
    const qint64 linkId = request.ids.at(0);
    WriteTransaction transaction(context.db);
    requireLinkOwner(context.db, caller.userId, linkId);
    context.db.run(QStringLiteral("UPDATE public_links SET generation = generation + 1, secret = ?, view_count = 0,"
                                  " last_viewed_at = NULL WHERE id = ?"),
        { LinkKeys::newRowSecret(), linkId });
    // The answer carries the URL signed for the new generation and secret.
    const Json link = linkAnswer(context, linkId);
    transaction.commit();
    return jsonAnswer(link);
}

QHttpServerResponse changeLink(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // show_completed is the only key that can change. A body without it still checks ownership and
    // answers the link unchanged.
    const qint64 linkId = request.ids.at(0);
    const Json body = jsonObjectBody(request.http);
    WriteTransaction transaction(context.db);
    requireLinkOwner(context.db, caller.userId, linkId);
    if (const auto it = body.find("show_completed"); it != body.end()) {
        // Null and non-boolean values get different messages, and the refusal is thrown before
        // anything is written.
        if (!it->is_boolean()) {
            FieldErrors errors;
            errors.add(QStringLiteral("show_completed"),
                it->is_null() ? QStringLiteral("This field may not be null.")
                              : QStringLiteral("Must be a valid boolean."));
            throw ValidationError(std::move(errors));
        }
        context.db.run(
            QStringLiteral("UPDATE public_links SET show_completed = ? WHERE id = ?"), { it->get<bool>(), linkId });
    }
    const Json link = linkAnswer(context, linkId);
    transaction.commit();
    return jsonAnswer(link);
}

QHttpServerResponse unpublish(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    WriteTransaction transaction(context.db);
    // After the row is deleted, showPublicPage finds nothing for this id and answers the gone page
    // with 404.
    requireLinkOwner(context.db, caller.userId, request.ids.at(0));
    context.db.run(QStringLiteral("DELETE FROM public_links WHERE id = ?"), { request.ids.at(0) });
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

// The column order must match `columns` in pageOf: title, notes, category name, due date, due
// time, priority, done.
PublicTask publicTask(const QSqlQuery &row)
{
    return PublicTask { row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
        row.value(3).toString(), row.value(4).toString(), row.value(5).toInt(), row.value(6).toBool() };
}

// Builds the page for a single task when groupId is null, or otherwise for a category together
// with every category below it.
PublicPage pageOf(
    const Database &db, const WallClock &clock, const QVariant &groupId, const QVariant &taskId, bool showCompleted)
{
    // COALESCE turns a missing category name, due date or due time into empty text, so the page
    // never receives null for them.
    const QString columns = QStringLiteral("t.title, t.notes, COALESCE(c.name, ''), COALESCE(t.due_date, ''),"
                                           " COALESCE(t.due_time, ''), t.priority, t.done");
    QVariantList values;
    PublicPage page;
    if (groupId.isNull()) {
        // completedSql may append its own bound values. The task id is therefore appended after
        // it, because the %2 expression comes before "WHERE id = ?" in the final SQL.
        const QString done = completedSql(QStringLiteral("todos"), clock, values);
        values.append(taskId);
        QSqlQuery row = db.run(QStringLiteral("WITH shown AS (SELECT todos.*, %2 AS done FROM todos WHERE id = ?)"
                                              " SELECT %1 FROM shown t LEFT JOIN categories c ON c.id = t.category_id")
                                   .arg(columns, done),
            values);
        row.next();
        // For a single task the heading is the task's own title.
        page.heading = row.value(0).toString();
        page.tasks.append(publicTask(row));
        return page;
    }
    page.isGroup = true;
    QSqlQuery group = db.run(QStringLiteral("SELECT name FROM categories WHERE id = ?"), { groupId });
    group.next();
    page.heading = group.value(0).toString();
    // Bound values follow placeholder order: first the subtree seed, then any values of the done
    // expression, then the show_completed flag.
    values.append(groupId);
    const QString done = completedSql(QStringLiteral("todos"), clock, values);
    values.append(showCompleted);
    // The subtree starts at the category and adds each category whose parent is already in it, and
    // UNION drops repeats. When the flag is false, only tasks whose computed done is false remain.
    // Open tasks come first, then dated before undated, earlier due date and time, higher
    // priority, newer creation and higher id.
    QSqlQuery rows
        = db.run(QStringLiteral("WITH RECURSIVE subtree (id) AS (SELECT ? UNION SELECT c.id FROM categories c"
                                "  JOIN subtree s ON c.parent_id = s.id),"
                                " shown AS (SELECT todos.*, %2 AS done FROM todos"
                                "  WHERE category_id IN (SELECT id FROM subtree))"
                                " SELECT %1 FROM shown t JOIN categories c ON c.id = t.category_id"
                                " WHERE (? OR NOT t.done)"
                                " ORDER BY t.done, t.due_date IS NULL, t.due_date, t.due_time IS NULL, t.due_time,"
                                "  t.priority DESC, t.created_at DESC, t.id DESC")
                     .arg(columns, done),
            values);
    while (rows.next())
        page.tasks.append(publicTask(rows));
    return page;
}

// Anybody with the address sees the page. The page is read without the write lock; the view is
// then counted in a short write that checks the link still exists in the generation the address was
// made for (a busy database costs the count, not the page).
QHttpServerResponse showPublicPage(const TaskDataContext &context, const RouteRequest &request)
{
    // A missing link and a wrong key get the same 404 page, so the answer does not show whether
    // the id exists.
    const qint64 linkId = request.ids.at(0);
    const QString key = QUrlQuery(request.http.url()).queryItemValue(QStringLiteral("key"));
    QSqlQuery link = context.db.run(
        QStringLiteral(
            "SELECT generation, category_id, todo_id, show_completed, secret FROM public_links WHERE id = ?"),
        { linkId });
    if (!link.next()
        || !publicLinkKeyMatches(context.keys, linkId, link.value(0).toLongLong(), link.value(4).toString(), key))
        return htmlAnswer(publicLinkGoneHtml(), StatusCode::NotFound);
    // The page is built before the count, so the view count has no effect on what this visitor
    // sees.
    const PublicPage page = pageOf(context.db, context.clock(), link.value(1), link.value(2), link.value(3).toBool());
    try {
        WriteTransaction transaction(context.db);
        // The update requires the generation read above, so a view that lands after a rotate is
        // not counted for the new address.
        context.db.run(QStringLiteral("UPDATE public_links SET view_count = view_count + 1, last_viewed_at = ?"
                                      " WHERE id = ? AND generation = ?"),
            { QDateTime::currentMSecsSinceEpoch(), linkId, link.value(0) });
        transaction.commit();
    } catch (const DatabaseBusy &) {
        qCInfo(lcServer) << "A public link view was not counted: the database is busy.";
    }
    return htmlAnswer(publicPageHtml(page));
}

} // namespace

void addPublicLinkRoutes(Router &router, TaskDataContextPtr context)
{
    // Owner routes go through withCaller, while /public/<id>/ is added with addPublic and gets no
    // caller.
    router.add(Method::Get, QStringLiteral("/api/public-links/"), withCaller(context, listLinks));
    router.add(Method::Post, QStringLiteral("/api/public-links/"), withCaller(context, publish));
    router.add(Method::Patch, QStringLiteral("/api/public-links/<id>/"), withCaller(context, changeLink));
    router.add(Method::Delete, QStringLiteral("/api/public-links/<id>/"), withCaller(context, unpublish));
    router.add(Method::Post, QStringLiteral("/api/public-links/<id>/rotate/"), withCaller(context, rotate));
    router.addPublic(Method::Get, QStringLiteral("/public/<id>/"),
        [context](const RouteRequest &request) { return showPublicPage(*context, request); });
}

} // namespace kelvory::server
