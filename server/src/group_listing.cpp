#include "group_listing.h"

#include "access_rights.h"
#include "database.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// A NULL column becomes JSON null; any other value becomes its text.
Json optionalText(const QVariant &value)
{
    return value.isNull() ? Json(nullptr) : Json(value.toString().toStdString());
}

} // namespace

Json groupList(const Database &db, const WallClock &clock, qint64 userId, std::optional<qint64> groupId)
{
    // Bound values must follow placeholder order: the user id for `me`, then whatever completedSql
    // appends for the count, then the group id for the WHERE, which comes last in the text.
    QVariantList values { userId };
    const QString completed = completedSql(QStringLiteral("t"), clock, values);
    QString condition;
    if (groupId) {
        condition = QStringLiteral(" WHERE c.id = ?");
        values.append(*groupId);
    }
    // A parent the person cannot see is left out, name and all.
    QSqlQuery rows = db.run(
        QStringLiteral("WITH RECURSIVE me (uid) AS (SELECT ?), %1, %2"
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
        // Columns are read by index. owner_name is null for the caller's own groups; otherwise it
        // is the owner's name, or the user name when that is empty. access maps the rank through
        // Access.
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

} // namespace kelvory::server
