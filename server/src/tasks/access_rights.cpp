/*
 * Works out a person's right on a group or task as a rank (0 none, 1 read, 2 write, 3 owner) in
 * SQL, and turns it into an Access value or an HTTP error. A share of a group counts for its
 * subgroups and their tasks, and the highest rank wins. The CTE builders return fragments for the
 * task listing, and those fragments expect a "me" expression in the same WITH RECURSIVE.
 */
#include "tasks/access_rights.h"

#include "http/field_errors.h"
#include "http/http_error.h"
#include "storage/database.h"

namespace kelvory::server {

namespace {

// The shares of a person that are in use, as a rank: 1 read, 2 write.
const QString shareRank = QStringLiteral("CASE s.access WHEN 'write' THEN 2 ELSE 1 END");

// Any other rank, including the 0 that COALESCE gives when no share applies, means no access.
Access fromRank(int rank)
{
    switch (rank) {
    case 3:
        return Access::Owner;
    case 2:
        return Access::Write;
    case 1:
        return Access::Read;
    default:
        return Access::None;
    }
}

void require(Access granted, Access needed)
{
    // No right at all answers 404 rather than 403, so an item the person cannot see looks the same
    // as one that does not exist.
    if (granted == Access::None)
        throw HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
    if (granted < needed)
        throw HttpError(StatusCode::Forbidden, QStringLiteral("You do not have permission to perform this action."));
}

} // namespace

QString accessText(Access access)
{
    switch (access) {
    case Access::Owner:
        return QStringLiteral("owner");
    case Access::Write:
        return QStringLiteral("write");
    case Access::Read:
        return QStringLiteral("read");
    case Access::None:
        break;
    }
    return {};
}

Access groupAccess(const Database &db, qint64 userId, qint64 groupId)
{
    // "above" climbs from the group through its parents, so a share on any ancestor counts.
    // Ownership is taken only from the group itself. The bind order is group, user, user, group. A
    // group that does not exist gives no row and so None. For example, a read share on the
    // grandparent and a write share on the parent give 2.
    QSqlQuery query
        = db.run(QStringLiteral("WITH RECURSIVE above (id) AS ("
                                " SELECT CAST(? AS BIGINT) UNION SELECT c.parent_id FROM categories c JOIN above a"
                                " ON c.id = a.id WHERE c.parent_id IS NOT NULL)"
                                " SELECT CASE WHEN c.owner_id = ? THEN 3 ELSE COALESCE("
                                "  (SELECT MAX(%1) FROM shares s WHERE s.user_id = ? AND"
                                "   s.status = 'accepted' AND s.category_id IN (SELECT id FROM above)),"
                                "  0) END FROM categories c WHERE c.id = ?")
                     .arg(shareRank),
            { groupId, userId, userId, groupId });
    return query.next() ? fromRank(query.value(0).toInt()) : Access::None;
}

Access taskAccess(const Database &db, qint64 userId, qint64 taskId)
{
    // The walk starts at the task's group. A task without a group leaves "above" empty, so only a
    // direct share of the task counts.
    QSqlQuery query = db.run(QStringLiteral("WITH RECURSIVE above (id) AS ("
                                            " SELECT category_id FROM todos WHERE id = ? AND category_id IS NOT NULL"
                                            " UNION SELECT c.parent_id FROM categories c JOIN above a ON c.id = a.id"
                                            " WHERE c.parent_id IS NOT NULL)"
                                            " SELECT CASE WHEN t.owner_id = ? THEN 3 ELSE COALESCE("
                                            "  (SELECT MAX(%1) FROM shares s WHERE s.user_id = ? AND"
                                            "   s.status = 'accepted' AND (s.todo_id = t.id OR"
                                            "   s.category_id IN (SELECT id FROM above))),"
                                            "  0) END FROM todos t WHERE t.id = ?")
                                 .arg(shareRank),
        { taskId, userId, userId, taskId });
    return query.next() ? fromRank(query.value(0).toInt()) : Access::None;
}

void requireGroupAccess(const Database &db, qint64 userId, qint64 groupId, Access needed)
{
    require(groupAccess(db, userId, groupId), needed);
}

void requireTaskAccess(const Database &db, qint64 userId, qint64 taskId, Access needed)
{
    require(taskAccess(db, userId, taskId), needed);
}

// Returns the group's owner, not the caller. A holder of a write share therefore gets the owner's
// id. An unknown or invisible group is reported as a field error on `field`, and read-only access
// answers 403.
qint64 writableGroupOwner(const Database &db, qint64 userId, qint64 groupId, const QString &field)
{
    const Access access = groupAccess(db, userId, groupId);
    if (access == Access::None) {
        FieldErrors errors;
        errors.add(field, QStringLiteral("Invalid pk \"%1\" - object does not exist.").arg(groupId));
        throw ValidationError(std::move(errors));
    }
    if (access < Access::Write)
        throw HttpError(StatusCode::Forbidden, QStringLiteral("You may only look at this group."));
    QSqlQuery owner = db.run(QStringLiteral("SELECT owner_id FROM categories WHERE id = ?"), { groupId });
    owner.next();
    return owner.value(0).toLongLong();
}

// shared_groups spreads each accepted group share down to all descendants, carrying the share's
// rank. group_rights then keeps the highest rank per group, with 3 for groups the person owns.
QString groupRightsCte()
{
    return QStringLiteral(
        "shared_groups (id, rank) AS ("
        " SELECT s.category_id, %1 FROM shares s WHERE s.user_id = (SELECT uid FROM me) AND s.status = 'accepted'"
        "  AND s.category_id IS NOT NULL"
        " UNION SELECT c.id, g.rank FROM categories c JOIN shared_groups g ON c.parent_id = g.id),"
        " group_rights (id, rank) AS ("
        " SELECT id, MAX(rank) FROM (SELECT id, 3 AS rank FROM categories WHERE owner_id = (SELECT uid FROM me)"
        "  UNION ALL SELECT id, rank FROM shared_groups) AS r GROUP BY id)")
        .arg(shareRank);
}

// Groups visible to the person that have any share, by anyone, or a public link, together with all
// their descendants.
QString exposedGroupsCte()
{
    return QStringLiteral("exposed_groups (id) AS ("
                          " SELECT s.category_id FROM shares s JOIN group_rights g ON g.id = s.category_id"
                          " UNION SELECT l.category_id FROM public_links l JOIN group_rights g ON g.id = l.category_id"
                          " UNION SELECT c.id FROM categories c JOIN exposed_groups e ON c.parent_id = e.id)");
}

} // namespace kelvory::server
