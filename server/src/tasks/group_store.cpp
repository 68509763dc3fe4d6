/*
 * Reads and writes the categories table. selectGroups builds a single query on groupRightsCte and
 * exposedGroupsCte, which groupList and groupRecord share; its rows become the JSON the answers
 * carry. createGroup and changeGroup write without checking rights. parentProblem tells the change
 * route why a new parent is refused.
 */
#include "tasks/group_store.h"

#include "storage/database.h"
#include "tasks/access_rights.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

Json optionalText(const QVariant &value)
{
    // An SQL NULL stays JSON null instead of becoming "".
    return value.isNull() ? Json(nullptr) : Json(value.toString().toStdString());
}

// The seen groups, or only group `groupId` when given.
Json selectGroups(const Database &db, const WallClock &clock, qint64 userId, std::optional<qint64> groupId)
{
    QVariantList values { userId };
    const QString completed = completedSql(QStringLiteral("t"), clock, values);
    QString condition;
    if (groupId) {
        condition = QStringLiteral(" WHERE c.id = ?");
        values.append(*groupId);
    }
    // A parent the person cannot see is left out, name and all.
    QSqlQuery rows = db.run(
        QStringLiteral("WITH RECURSIVE me (uid) AS (SELECT CAST(? AS BIGINT)), %1, %2"
                       " SELECT c.id, c.name, c.color,"
                       "  (SELECT COUNT(*) FROM todos t WHERE t.category_id = c.id AND NOT %4),"
                       "  p.id, p.name, g.rank, c.id IN (SELECT id FROM exposed_groups),"
                       "  (SELECT COUNT(*) FROM shares s WHERE s.category_id = c.id),"
                       "  CASE WHEN c.owner_id = (SELECT uid FROM me) THEN NULL"
                       "   ELSE COALESCE(NULLIF(u.name, ''), u.username) END"
                       " FROM group_rights g JOIN categories c ON c.id = g.id JOIN users u ON u.id = c.owner_id"
                       " LEFT JOIN group_rights pg ON pg.id = c.parent_id LEFT JOIN categories p ON p.id = pg.id"
                       "%3 ORDER BY c.id")
            .arg(groupRightsCte(), exposedGroupsCte(), condition, completed),
        values);
    Json groups = Json::array();
    while (rows.next()) {
        groups.push_back(
            Json { { "id", rows.value(0).toLongLong() }, { "name", rows.value(1).toString().toStdString() },
                { "color", rows.value(2).toString().toStdString() }, { "todo_count", rows.value(3).toLongLong() },
                { "parent", rows.value(4).isNull() ? Json(nullptr) : Json(rows.value(4).toLongLong()) },
                { "parent_name", optionalText(rows.value(5)) },
                { "access", accessText(static_cast<Access>(rows.value(6).toInt())).toStdString() },
                { "is_shared", rows.value(7).toBool() }, { "share_count", rows.value(8).toLongLong() },
                { "owner_name", optionalText(rows.value(9)) } });
    }
    return groups;
}

} // namespace

qint64 createGroup(
    const Database &db, qint64 ownerId, const QString &name, const QString &colour, std::optional<qint64> parentId)
{
    return insertedId(db.run(QStringLiteral("INSERT INTO categories (owner_id, parent_id, name, color, created_at) "
                                            "VALUES (?, ?, ?, ?, ?) RETURNING id"),
        { ownerId, optionalValue(parentId), nonNullText(name), nonNullText(colour),
            QDateTime::currentMSecsSinceEpoch() }));
}

void changeGroup(const Database &db, qint64 groupId, const GroupChanges &changes)
{
    // Only sent keys get an assignment, in name, colour, parent order, with the id bound last. For
    // example, a rename plus a move to the top runs "SET name = ?, parent_id = ? WHERE id = ?"
    // with [name, NULL, id].
    QStringList assignments;
    QVariantList values;
    if (changes.name) {
        assignments.append(QStringLiteral("name = ?"));
        values.append(*changes.name);
    }
    if (changes.colour) {
        assignments.append(QStringLiteral("color = ?"));
        values.append(*changes.colour);
    }
    if (changes.parent) {
        assignments.append(QStringLiteral("parent_id = ?"));
        values.append(optionalValue(*changes.parent));
    }
    if (assignments.isEmpty())
        return;
    values.append(groupId);
    db.run(QStringLiteral("UPDATE categories SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))), values);
}

std::optional<QString> parentProblem(const Database &db, qint64 ownerId, qint64 groupId, qint64 parentId)
{
    // subtree holds groupId and every group below it. UNION drops repeated rows, so the recursion
    // ends even on a cycle. A parent found in this set is the group itself or one of its
    // descendants.
    QSqlQuery below = db.run(
        QStringLiteral("WITH RECURSIVE subtree (id) AS (SELECT CAST(? AS BIGINT) UNION SELECT c.id FROM categories c"
                       " JOIN subtree s ON c.parent_id = s.id)"
                       " SELECT 1 FROM subtree WHERE id = ?"),
        { groupId, parentId });
    if (below.next())
        return QStringLiteral("A group cannot be placed inside itself or one of its sub-groups.");
    // A parent that does not exist gives no row, so this check reports no problem for it.
    QSqlQuery owner = db.run(QStringLiteral("SELECT owner_id FROM categories WHERE id = ?"), { parentId });
    if (owner.next() && owner.value(0).toLongLong() != ownerId)
        return QStringLiteral("A group can only be placed inside a group of the same owner.");
    return std::nullopt;
}

Json groupList(const Database &db, const WallClock &clock, qint64 userId)
{
    return selectGroups(db, clock, userId, std::nullopt);
}

std::optional<Json> groupRecord(const Database &db, const WallClock &clock, qint64 userId, qint64 groupId)
{
    // The list is empty when the group is unseen or does not exist.
    Json groups = selectGroups(db, clock, userId, groupId);
    if (groups.empty())
        return std::nullopt;
    return std::move(groups.front());
}

} // namespace kelvory::server
