/*
 * Builds the JSON list of tasks a person may see, using two statements that share one selection
 * prefix. The first returns one row per task with the caller's right and the group details. The
 * second returns that task set's reminders and attachments, which taskList merges into the tasks
 * by id. Both statements depend on the "me", group_rights and exposed_groups expressions from
 * access_rights.
 */
#include "task_listing.h"

#include "access_rights.h"
#include "database.h"
#include "size_label.h"

#include <QDateTime>
#include <QHash>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// The expressions every statement starts with, ending in "selected (id, rank)": the chosen tasks
// with the person's right on each. Binds the person's id, then the group id and the task id when set.
QString selectedTasks(const TaskSelection &selection, QVariantList &values)
{
    // Bind order must match the order of the placeholders in the text: the person's id, then the
    // group id, then the task id. Callers append their own values after these, so their fragments
    // must come later in the SQL.
    values = { selection.userId };
    // A task's rank is the highest of three sources: 3 when the person owns it, the rank of its
    // group, and 1 or 2 from an accepted share of the task itself. For example, a task in a
    // read-shared group that is also shared for writing gets MAX(1, 2) = 2.
    QString sql = QStringLiteral("WITH RECURSIVE me (uid) AS (SELECT ?), %1,"
                                 " task_rights (id, rank) AS (SELECT id, MAX(rank) FROM ("
                                 "  SELECT t.id, 3 AS rank FROM todos t WHERE t.owner_id = (SELECT uid FROM me)"
                                 "  UNION ALL SELECT t.id, g.rank FROM todos t JOIN group_rights g"
                                 "   ON t.category_id = g.id"
                                 "  UNION ALL SELECT s.todo_id, CASE s.access WHEN 'write' THEN 2 ELSE 1 END"
                                 "   FROM shares s WHERE s.user_id = (SELECT uid FROM me) AND s.status = 'accepted'"
                                 "   AND s.todo_id IS NOT NULL) AS r GROUP BY id),")
                      .arg(groupRightsCte());
    // The always-true condition lets each optional filter append " AND ..." without checking
    // whether another filter came first.
    QString condition = QStringLiteral("1 = 1");
    if (selection.groupId) {
        // Walks down from the chosen group through its children. UNION drops ids already found, so
        // no group is expanded twice. The subtree ignores rights, but only tasks that also appear
        // in task_rights are selected.
        sql += QStringLiteral(" subtree (id) AS (SELECT ? UNION SELECT c.id FROM categories c"
                              "  JOIN subtree s ON c.parent_id = s.id),");
        values.append(*selection.groupId);
        condition += QStringLiteral(" AND t.category_id IN (SELECT id FROM subtree)");
    }
    if (selection.taskId) {
        condition += QStringLiteral(" AND t.id = ?");
        values.append(*selection.taskId);
    }
    return sql
        + QStringLiteral(" selected (id, rank) AS (SELECT r.id, r.rank FROM task_rights r JOIN todos t ON t.id = r.id"
                         " WHERE %1)")
              .arg(condition);
}

// For example, 0 gives "1970-01-01T00:00:00.000Z".
QString utcText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODateWithMs);
}

Json optionalText(const QVariant &value)
{
    return value.isNull() ? Json(nullptr) : Json(value.toString().toStdString());
}

Json optionalInteger(const QVariant &value)
{
    return value.isNull() ? Json(nullptr) : Json(value.toLongLong());
}

// Any value other than 1 or 3 reads as "Medium".
const char *priorityLabel(int priority)
{
    return priority == 1 ? "Low" : priority == 3 ? "High" : "Medium";
}

Json taskJson(const QSqlQuery &row)
{
    const int priority = row.value(6).toInt();
    // Column 3 is g.id from the LEFT JOIN on group_rights. A task shared on its own, inside a
    // group the caller has no right on, therefore gets null for category, category_name and
    // category_color.
    const bool groupSeen = !row.value(3).isNull();
    return Json { { "id", row.value(0).toLongLong() }, { "title", row.value(1).toString().toStdString() },
        { "notes", row.value(2).toString().toStdString() }, { "category", optionalInteger(row.value(3)) },
        { "category_name", groupSeen ? optionalText(row.value(4)) : Json(nullptr) },
        { "category_color", groupSeen ? optionalText(row.value(5)) : Json(nullptr) }, { "priority", priority },
        { "priority_label", priorityLabel(priority) }, { "due_date", optionalText(row.value(7)) },
        { "due_time", optionalText(row.value(8)) }, { "completed", row.value(9).toBool() },
        { "auto_complete", row.value(10).toBool() }, { "estimated_minutes", optionalInteger(row.value(11)) },
        { "access", accessText(static_cast<Access>(row.value(12).toInt())).toStdString() },
        { "is_shared", row.value(13).toBool() }, { "owner_name", optionalText(row.value(14)) },
        { "reminders", Json::array() }, { "attachments", Json::array() } };
}

Json attachmentJson(const QSqlQuery &row, const QString &baseUrl)
{
    const qint64 id = row.value(2).toLongLong();
    const qint64 size = row.value(6).toLongLong();
    // With an empty baseUrl the link stays relative, for example "/api/attachments/7/download/".
    return Json { { "id", id }, { "name", row.value(4).toString().toStdString() }, { "size_bytes", size },
        { "size_label", sizeLabel(size).toStdString() }, { "content_type", row.value(5).toString().toStdString() },
        { "url", QStringLiteral("%1/api/attachments/%2/download/").arg(baseUrl).arg(id).toStdString() } };
}

} // namespace

QSqlQuery selectTaskRows(const Database &db, const TaskSelection &selection)
{
    QVariantList values;
    const QString with = selectedTasks(selection, values);
    // Called after selectedTasks, so its values follow the selection's values, matching where its
    // text lands after the WITH part.
    const QString completed = completedSql(QStringLiteral("t"), selection.clock, values);
    // Ordering: open tasks before done ones, dated before undated, then by date and time, then
    // higher priority first, newer first, and finally id, so the order is total. owner_name is
    // null for the caller's own tasks and otherwise the owner's name, falling back to the username
    // when the name is empty.
    const QString sql = with
        + QStringLiteral(", %1"
                         " SELECT t.id, t.title, t.notes, g.id, c.name, c.color, t.priority, t.due_date, t.due_time,"
                         "  %2 AS done, t.auto_complete, t.estimated_minutes, s.rank,"
                         "  (EXISTS (SELECT 1 FROM shares x WHERE x.todo_id = t.id)"
                         "   OR EXISTS (SELECT 1 FROM public_links l WHERE l.todo_id = t.id)"
                         "   OR t.category_id IN (SELECT id FROM exposed_groups)),"
                         "  CASE WHEN t.owner_id = (SELECT uid FROM me) THEN NULL"
                         "   ELSE COALESCE(NULLIF(u.name, ''), u.username) END"
                         " FROM selected s JOIN todos t ON t.id = s.id JOIN users u ON u.id = t.owner_id"
                         " LEFT JOIN group_rights g ON g.id = t.category_id"
                         " LEFT JOIN categories c ON c.id = g.id"
                         " ORDER BY done, t.due_date IS NULL, t.due_date, t.due_time IS NULL, t.due_time,"
                         "  t.priority DESC, t.created_at DESC, t.id DESC")
              .arg(exposedGroupsCte(), completed);
    return db.run(sql, values);
}

QSqlQuery selectTaskExtras(const Database &db, const TaskSelection &selection)
{
    QVariantList values;
    // kind 0 marks reminders and kind 1 marks attachments. The NULL columns pad the reminder rows
    // to the attachment width for UNION ALL. Sorting on kind, then sort_key, then id lists
    // reminders by time and attachments by id.
    const QString sql = selectedTasks(selection, values)
        + QStringLiteral(" SELECT 0 AS kind, r.todo_id, r.id, r.remind_at AS sort_key, NULL, NULL, NULL"
                         "  FROM reminders r JOIN selected s ON s.id = r.todo_id"
                         " UNION ALL"
                         " SELECT 1, a.todo_id, a.id, a.id, a.name, a.content_type, a.size_bytes"
                         "  FROM attachments a JOIN selected s ON s.id = a.todo_id"
                         " ORDER BY 1, 4, 3");
    return db.run(sql, values);
}

Json taskList(const Database &db, const TaskSelection &selection, const QString &baseUrl)
{
    Json tasks = Json::array();
    QHash<qint64, std::size_t> positions;
    QSqlQuery rows = selectTaskRows(db, selection);
    while (rows.next()) {
        positions.insert(rows.value(0).toLongLong(), tasks.size());
        tasks.push_back(taskJson(rows));
    }
    QSqlQuery extras = selectTaskExtras(db, selection);
    while (extras.next()) {
        // Extras whose task is not among the rows just read are skipped.
        const auto position = positions.constFind(extras.value(1).toLongLong());
        if (position == positions.constEnd())
            continue;
        Json &task = tasks[*position];
        if (extras.value(0).toInt() == 0)
            task["reminders"].push_back(Json { { "id", extras.value(2).toLongLong() },
                { "remind_at", utcText(extras.value(3).toLongLong()).toStdString() } });
        else
            task["attachments"].push_back(attachmentJson(extras, baseUrl));
    }
    return tasks;
}

} // namespace kelvory::server
