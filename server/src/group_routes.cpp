/*
 * Serves /api/categories/: listing, reading, creating and changing groups. readGroupChanges turns
 * a JSON body into GroupChanges, gathering every field error before it throws one ValidationError.
 * Create and change work inside a WriteTransaction and read the answered group through groupList
 * before committing, so the answer shows the stored state. Reading uses a ReadTransaction, so the
 * access check and the listing see the same snapshot.
 */
#include "group_routes.h"

#include "access_rights.h"
#include "database.h"
#include "group_listing.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_request.h"
#include "read_transaction.h"
#include "share_sightings.h"
#include "task_data.h"
#include "write_transaction.h"

#include <QRegularExpression>

#include <limits>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// Counted after trimming.
constexpr int maximumNameLength = 100;
// Used when a new group is sent no colour, or a null one.
const QString defaultColor = QStringLiteral("#14b8a6");

struct GroupChanges
{
    std::optional<QString> name;
    std::optional<QString> color;
    // Outer empty means not sent; inner empty means sent as null, that is, top level.
    std::optional<std::optional<qint64>> parent;
};

// Only `creating` makes the name required; colour and parent are optional either way.
GroupChanges readGroupChanges(const Json &body, bool creating)
{
    FieldErrors errors;
    GroupChanges changes;
    // The name is trimmed first, so "  Work " is stored as "Work" and an all-space name counts as
    // blank.
    if (const auto it = body.find("name"); it != body.end()) {
        if (!it->is_string())
            errors.add(QStringLiteral("name"),
                it->is_null() ? QStringLiteral("This field may not be null.") : QStringLiteral("Not a valid string."));
        else if (const QString name = QString::fromStdString(it->get<std::string>()).trimmed(); name.isEmpty())
            errors.add(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
        else if (name.size() > maximumNameLength)
            errors.add(QStringLiteral("name"),
                QStringLiteral("Ensure this field has no more than %1 characters.").arg(maximumNameLength));
        else
            changes.name = name;
    } else if (creating) {
        errors.add(QStringLiteral("name"), QStringLiteral("This field is required."));
    }
    // A null colour counts as not sent.
    if (const auto it = body.find("color"); it != body.end() && !it->is_null()) {
        static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        const QString color = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
        // Stored in lower case: "#3B82F6" becomes "#3b82f6".
        if (hex.match(color).hasMatch())
            changes.color = color.toLower();
        else
            errors.add(QStringLiteral("color"), QStringLiteral("Enter a colour as \"#\" and six hexadecimal digits."));
    }
    // Only integers within the qint64 range pass, so an unsigned 2^63 or a 1.5 is refused; null
    // clears the parent.
    if (const auto it = body.find("parent"); it != body.end()) {
        if (it->is_null())
            changes.parent = std::optional<qint64>();
        else if (it->is_number_integer()
            && !(it->is_number_unsigned()
                && it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())))
            changes.parent = it->get<qint64>();
        else
            errors.add(QStringLiteral("parent"), QStringLiteral("A valid integer is required."));
    }
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    return changes;
}

// Records the caller's sighting with the current time before answering with the full list.
QHttpServerResponse listGroups(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    context.sightings.note(caller.userId, context.options.now().toMSecsSinceEpoch());
    return pollAnswer(request.http, groupList(context.db, context.clock(), caller.userId));
}

QHttpServerResponse readGroup(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const ReadTransaction snapshot(context.db);
    requireGroupAccess(context.db, caller.userId, request.ids.at(0), Access::Read);
    return jsonAnswer(groupList(context.db, context.clock(), caller.userId, request.ids.at(0)).front());
}

QHttpServerResponse createGroupRoute(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const GroupChanges changes = readGroupChanges(jsonObjectBody(request.http), true);
    WriteTransaction transaction(context.db);
    // A sub-group belongs to the owner of the group it is made in, whoever makes it.
    const std::optional<qint64> parent = changes.parent.value_or(std::nullopt);
    // Example: a caller who may write in another person's group gets a sub-group owned by that
    // person.
    const qint64 ownerId
        = parent ? writableGroupOwner(context.db, caller.userId, *parent, QStringLiteral("parent")) : caller.userId;
    const qint64 groupId
        = createGroup(context.db, ownerId, *changes.name, changes.color.value_or(defaultColor), parent);
    // Read before the commit, inside the same transaction as the insert.
    const Json group = groupList(context.db, context.clock(), caller.userId, groupId).front();
    transaction.commit();
    return jsonAnswer(group, StatusCode::Created);
}

// Refuses a parent of another owner or one at or below the group itself.
void checkNewParent(const Database &db, qint64 ownerId, qint64 groupId, qint64 parentId)
{
    // Collects groupId and every group below it. With A over B over C, moving A under C finds C in
    // {A, B, C} and is refused.
    QSqlQuery below
        = db.run(QStringLiteral("WITH RECURSIVE subtree (id) AS (SELECT ? UNION SELECT c.id FROM categories c"
                                " JOIN subtree s ON c.parent_id = s.id)"
                                " SELECT 1 FROM subtree WHERE id = ?"),
            { groupId, parentId });
    QString problem;
    if (below.next())
        problem = QStringLiteral("A group cannot be placed inside itself or one of its sub-groups.");
    else if (QSqlQuery owner = db.run(QStringLiteral("SELECT owner_id FROM categories WHERE id = ?"), { parentId });
             owner.next() && owner.value(0).toLongLong() != ownerId)
        problem = QStringLiteral("A group can only be placed inside a group of the same owner.");
    if (problem.isEmpty())
        return;
    FieldErrors errors;
    errors.add(QStringLiteral("parent"), problem);
    throw ValidationError(std::move(errors));
}

QHttpServerResponse changeGroup(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 groupId = request.ids.at(0);
    const Json body = jsonObjectBody(request.http);
    WriteTransaction transaction(context.db);
    requireGroupAccess(context.db, caller.userId, groupId, Access::Owner);
    // Parsed only after the owner check, so a caller without owner rights gets the access refusal,
    // not field errors.
    const GroupChanges changes = readGroupChanges(body, false);
    // Only sent fields enter the UPDATE, with values in the same order and the id last. A body
    // with none of them skips the UPDATE and just answers with the group.
    QStringList assignments;
    QVariantList values;
    if (changes.name) {
        assignments.append(QStringLiteral("name = ?"));
        values.append(*changes.name);
    }
    if (changes.color) {
        assignments.append(QStringLiteral("color = ?"));
        values.append(*changes.color);
    }
    if (changes.parent) {
        if (*changes.parent) {
            // Checked before checkNewParent, which compares the parent's owner with the caller's
            // id.
            writableGroupOwner(context.db, caller.userId, **changes.parent, QStringLiteral("parent"));
            checkNewParent(context.db, caller.userId, groupId, **changes.parent);
        }
        assignments.append(QStringLiteral("parent_id = ?"));
        // A null parent is written as SQL NULL, which moves the group to the top level.
        values.append(*changes.parent ? QVariant(**changes.parent) : QVariant());
    }
    if (!assignments.isEmpty()) {
        values.append(groupId);
        context.db.run(
            QStringLiteral("UPDATE categories SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))),
            values);
    }
    const Json group = groupList(context.db, context.clock(), caller.userId, groupId).front();
    transaction.commit();
    return jsonAnswer(group);
}

} // namespace

void addGroupRoutes(Router &router, TaskDataContextPtr context)
{
    router.add(Method::Get, QStringLiteral("/api/categories/"), withCaller(context, listGroups));
    router.add(Method::Post, QStringLiteral("/api/categories/"), withCaller(context, createGroupRoute));
    router.add(Method::Get, QStringLiteral("/api/categories/<id>/"), withCaller(context, readGroup));
    router.add(Method::Patch, QStringLiteral("/api/categories/<id>/"), withCaller(context, changeGroup));
}

} // namespace kelvory::server
