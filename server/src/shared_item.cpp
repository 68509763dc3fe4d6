/*
 * Works out which group or task a sharing request is about, taken from either the query string or
 * the JSON body, and checks that the caller owns it. A SharedItem is a flag telling a group from a
 * task, plus the item's id. requireItemOwner asks for Owner access on the matching kind.
 */
#include "shared_item.h"

#include "access_rights.h"
#include "http/field_errors.h"
#include "http/http_error.h"
#include "http/query_ids.h"

namespace kelvory::server {

namespace {

std::optional<qint64> bodyId(const nlohmann::ordered_json &body, const char *key, FieldErrors &errors)
{
    const auto it = body.find(key);
    // Absent and null both mean "not given", while zero, negatives, fractions and strings add an
    // error.
    if (it == body.end() || it->is_null())
        return std::nullopt;
    // A number past the 64-bit range reads as negative and is refused.
    if (it->is_number_integer() && it->get<qint64>() > 0)
        return it->get<qint64>();
    errors.add(QString::fromLatin1(key), QStringLiteral("A valid integer is required."));
    return std::nullopt;
}

} // namespace

SharedItem itemFromQuery(const QHttpServerRequest &request)
{
    // When both are given, category wins.
    if (const std::optional<qint64> group = queryId(request, QStringLiteral("category")))
        return { true, *group };
    if (const std::optional<qint64> task = queryId(request, QStringLiteral("todo")))
        return { false, *task };
    throw HttpError(StatusCode::BadRequest, QStringLiteral("Name a group with ?category= or a task with ?todo=."));
}

SharedItem itemFromBody(const nlohmann::ordered_json &body)
{
    FieldErrors errors;
    const std::optional<qint64> group = bodyId(body, "category", errors);
    const std::optional<qint64> task = bodyId(body, "todo", errors);
    if (errors.isEmpty() && group)
        return { true, *group };
    if (errors.isEmpty() && task)
        return { false, *task };
    if (errors.isEmpty())
        errors.add(QStringLiteral("non_field_errors"),
            QStringLiteral("Name a group under \"category\" or a task under \"todo\"."));
    throw ValidationError(std::move(errors));
}

void requireItemOwner(const Database &db, qint64 userId, const SharedItem &item)
{
    if (item.isGroup)
        requireGroupAccess(db, userId, item.id, Access::Owner);
    else
        requireTaskAccess(db, userId, item.id, Access::Owner);
}

} // namespace kelvory::server
