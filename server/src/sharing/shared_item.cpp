#include "sharing/shared_item.h"

#include "http/body_reader.h"
#include "http/http_error.h"
#include "http/query_ids.h"
#include "tasks/access_rights.h"

namespace kelvory::server {

namespace {

// A positive id under `key`; nothing when absent or null.
std::optional<qint64> bodyId(BodyReader &body, const char *key)
{
    const auto id = body.integer(key, true);
    // Zero and negative ids are refused, so only a positive integer is returned.
    if (!id || !*id)
        return std::nullopt;
    if (**id > 0)
        return **id;
    body.refuse(key, QStringLiteral("A valid integer is required."));
    return std::nullopt;
}

} // namespace

SharedItem itemFromQuery(const QHttpServerRequest &request)
{
    if (const std::optional<qint64> group = queryId(request, QStringLiteral("category")))
        return { true, *group };
    if (const std::optional<qint64> task = queryId(request, QStringLiteral("todo")))
        return { false, *task };
    throw HttpError(StatusCode::BadRequest, QStringLiteral("Name a group with ?category= or a task with ?todo=."));
}

SharedItem itemFromBody(BodyReader &body)
{
    const std::optional<qint64> group = bodyId(body, "category");
    const std::optional<qint64> task = bodyId(body, "todo");
    if (!body.hasErrors() && group)
        return { true, *group };
    if (!body.hasErrors() && task)
        return { false, *task };
    if (!body.hasErrors())
        body.refuse("non_field_errors", QStringLiteral("Name a group under \"category\" or a task under \"todo\"."));
    // Every path that reaches this line has recorded at least one refusal, which finish() throws.
    body.finish();
    return {};
}

void requireItemOwner(const Database &db, qint64 userId, const SharedItem &item)
{
    // The 404/403 choice between no right and a shared right is made by the group or task access
    // check.
    if (item.isGroup)
        requireGroupAccess(db, userId, item.id, Access::Owner);
    else
        requireTaskAccess(db, userId, item.id, Access::Owner);
}

SharedItem requireOwnedItem(const Database &db, qint64 userId, const std::optional<SharedItem> &item)
{
    if (!item)
        throw HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
    requireItemOwner(db, userId, *item);
    return *item;
}

} // namespace kelvory::server
