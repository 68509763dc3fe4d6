/*
 * Serves /api/categories/ through withCaller, so each handler runs only for a signed-in caller.
 * Bodies are read by readGroupChanges and rights are checked with access_rights. Writes go through
 * group_store inside a WriteTransaction. Every answer is the group re-read by groupRecord as the
 * caller sees it, before the commit.
 */
#include "tasks/group_routes.h"

#include "http/body_reader.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "sharing/share_sightings.h"
#include "storage/read_transaction.h"
#include "storage/write_transaction.h"
#include "tasks/access_rights.h"
#include "tasks/group_store.h"

#include <QRegularExpression>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr int maximumNameLength = 100;
const QString defaultColour = QStringLiteral("#14b8a6");

GroupChanges readGroupChanges(BodyReader &body, bool creating)
{
    GroupChanges changes;
    // On create a missing name is refused. On change an absent key leaves GroupChanges.name empty,
    // so the name stays as it is.
    if (creating)
        body.require("name");
    // The checks run on the trimmed name, and the trimmed name is stored: "  Work  " becomes
    // "Work", and "   " counts as blank.
    if (const std::optional<QString> name = body.text("name", false)) {
        if (name->trimmed().isEmpty())
            body.refuse("name", QStringLiteral("This field may not be blank."));
        else if (name->trimmed().size() > maximumNameLength)
            body.refuse(
                "name", QStringLiteral("Ensure this field has no more than %1 characters.").arg(maximumNameLength));
        else
            changes.name = name->trimmed();
    }
    // An absent or null colour leaves the colour unset, and creation then uses defaultColour. A
    // non-string value becomes an empty text, which fails the pattern.
    if (const BodyReader::Json *value = body.find("color"); value && !value->is_null()) {
        static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        const QString colour = value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
        // Colours are stored in lower case: "#14B8A6" is kept as "#14b8a6".
        if (hex.match(colour).hasMatch())
            changes.colour = colour.toLower();
        else
            body.refuse("color", QStringLiteral("Enter a colour as \"#\" and six hexadecimal digits."));
    }
    // The outer optional is empty when the key is not sent. The inner one is empty when it is sent
    // as null, which places the group at the top.
    changes.parent = body.integer("parent", true);
    body.finish();
    return changes;
}

// The group as `userId` sees it now.
Json visibleGroup(const TaskDataContext &context, qint64 userId, qint64 groupId)
{
    std::optional<Json> group = groupRecord(context.db, context.clock(), userId, groupId);
    // An unseen or missing group answers 404, so the caller cannot tell whether it exists.
    if (!group)
        throw HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
    return std::move(*group);
}

QHttpServerResponse listGroups(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    context.sightings.note(caller.userId, context.options.now().toMSecsSinceEpoch());
    return pollAnswer(request.http, groupList(context.db, context.clock(), caller.userId));
}

QHttpServerResponse readGroup(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // The access check and the read see the same snapshot, so they cannot disagree.
    const ReadTransaction snapshot(context.db);
    requireGroupAccess(context.db, caller.userId, request.ids.at(0), Access::Read);
    return jsonAnswer(visibleGroup(context, caller.userId, request.ids.at(0)));
}

QHttpServerResponse createGroupRoute(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    BodyReader body(request.http);
    const GroupChanges changes = readGroupChanges(body, true);
    // The body is validated before the write transaction opens. The change route checks ownership
    // first instead, so a caller with no right gets 404 or 403 rather than field errors.
    WriteTransaction transaction(context.db);
    // A sub-group belongs to the owner of the group it is made in, whoever makes it.
    const std::optional<qint64> parent = changes.parent.value_or(std::nullopt);
    // The sub-group takes the parent's owner. An unseen parent is refused on "parent" with 400,
    // and a read-only one with 403.
    const qint64 ownerId
        = parent ? writableGroupOwner(context.db, caller.userId, *parent, QStringLiteral("parent")) : caller.userId;
    const qint64 groupId
        = createGroup(context.db, ownerId, *changes.name, changes.colour.value_or(defaultColour), parent);
    // The group is read back inside the transaction, so the answer shows the new row with the
    // caller's right on it.
    const Json group = visibleGroup(context, caller.userId, groupId);
    transaction.commit();
    return jsonAnswer(group, StatusCode::Created);
}

// Refuses a parent of another owner or one at or below the group itself.
void checkNewParent(const Database &db, qint64 ownerId, qint64 groupId, qint64 parentId)
{
    const std::optional<QString> problem = parentProblem(db, ownerId, groupId, parentId);
    if (!problem)
        return;
    FieldErrors errors;
    errors.add(QStringLiteral("parent"), *problem);
    throw ValidationError(std::move(errors));
}

QHttpServerResponse changeGroupRoute(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 groupId = request.ids.at(0);
    BodyReader body(request.http);
    WriteTransaction transaction(context.db);
    requireGroupAccess(context.db, caller.userId, groupId, Access::Owner);
    const GroupChanges changes = readGroupChanges(body, false);
    // Only a non-null parent is checked; null moves the group to the top with no further check.
    if (changes.parent && *changes.parent) {
        // This call is made for its refusals only. checkNewParent then takes caller.userId as the
        // owner, relying on the Owner check above.
        writableGroupOwner(context.db, caller.userId, **changes.parent, QStringLiteral("parent"));
        checkNewParent(context.db, caller.userId, groupId, **changes.parent);
    }
    // When no key was sent, changeGroup runs no statement.
    changeGroup(context.db, groupId, changes);
    const Json group = visibleGroup(context, caller.userId, groupId);
    transaction.commit();
    return jsonAnswer(group);
}

} // namespace

void addGroupRoutes(Router &router, TaskDataContextPtr context)
{
    router.add(Method::Get, QStringLiteral("/api/categories/"), withCaller(context, listGroups));
    router.add(Method::Post, QStringLiteral("/api/categories/"), withCaller(context, createGroupRoute));
    router.add(Method::Get, QStringLiteral("/api/categories/<id>/"), withCaller(context, readGroup));
    router.add(Method::Patch, QStringLiteral("/api/categories/<id>/"), withCaller(context, changeGroupRoute));
}

} // namespace kelvory::server
