#include "tasks/task_listing.h"

#include "attachments/size_label.h"
#include "http/json_writer.h"
#include "storage/database.h"
#include "tasks/access_rights.h"

#include <QDateTime>
#include <QHash>

namespace kelvory::server {

namespace {

// The expressions every statement starts with, ending in "selected (id, rank)": the chosen tasks
// with the person's right on each. Binds the person's id, then the group id and the task id when set.
QString selectedTasks(const TaskSelection &selection, QVariantList &values)
{
    values = { selection.userId };
    QString sql = QStringLiteral("WITH RECURSIVE me (uid) AS (SELECT CAST(? AS BIGINT)), %1,"
                                 " task_rights (id, rank) AS (SELECT id, MAX(rank) FROM ("
                                 "  SELECT t.id, 3 AS rank FROM todos t WHERE t.owner_id = (SELECT uid FROM me)"
                                 "  UNION ALL SELECT t.id, g.rank FROM todos t JOIN group_rights g"
                                 "   ON t.category_id = g.id"
                                 "  UNION ALL SELECT s.todo_id, CASE s.access WHEN 'write' THEN 2 ELSE 1 END"
                                 "   FROM shares s WHERE s.user_id = (SELECT uid FROM me) AND s.status = 'accepted'"
                                 "   AND s.todo_id IS NOT NULL) AS r GROUP BY id),")
                      .arg(groupRightsCte());
    QString condition = QStringLiteral("1 = 1");
    if (selection.groupId) {
        sql += QStringLiteral(" subtree (id) AS (SELECT CAST(? AS BIGINT) UNION SELECT c.id FROM categories c"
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

const char *priorityLabel(int priority)
{
    return priority == 1 ? "Low" : priority == 3 ? "High" : "Medium";
}

void optionalText(JsonWriter &json, const QVariant &value)
{
    if (value.isNull())
        json.null();
    else
        json.string(value.toString());
}

void optionalInteger(JsonWriter &json, const QVariant &value)
{
    if (value.isNull())
        json.null();
    else
        json.integer(value.toLongLong());
}

// The reminders and attachments of one task, each as the text of a JSON array's elements.
struct TaskExtras
{
    QByteArray reminders;
    QByteArray attachments;
};

void writeReminder(JsonWriter &json, const QSqlQuery &row)
{
    json.beginObject();
    json.key("id");
    json.integer(row.value(2).toLongLong());
    json.key("remind_at");
    json.string(QDateTime::fromMSecsSinceEpoch(row.value(3).toLongLong(), Qt::UTC).toString(Qt::ISODateWithMs));
    json.endObject();
}

void writeAttachment(JsonWriter &json, const QSqlQuery &row, const QString &baseUrl)
{
    const qint64 id = row.value(2).toLongLong();
    const qint64 size = row.value(6).toLongLong();
    json.beginObject();
    json.key("id");
    json.integer(id);
    json.key("name");
    json.string(row.value(4).toString());
    json.key("size_bytes");
    json.integer(size);
    json.key("size_label");
    json.string(sizeLabel(size));
    json.key("content_type");
    json.string(row.value(5).toString());
    json.key("url");
    json.string(QStringLiteral("%1/api/attachments/%2/download/").arg(baseUrl).arg(id));
    json.endObject();
}

QHash<qint64, TaskExtras> readExtras(const Database &db, const TaskSelection &selection, const QString &baseUrl)
{
    QHash<qint64, TaskExtras> extras;
    const ListStatement statement = taskExtrasStatement(selection);
    db.eachRow(statement.sql, statement.values, [&](const QSqlQuery &rows) {
        TaskExtras &task = extras[rows.value(1).toLongLong()];
        const bool reminder = rows.value(0).toInt() == 0;
        QByteArray &text = reminder ? task.reminders : task.attachments;
        if (!text.isEmpty())
            text.append(',');
        JsonWriter json(text);
        if (reminder)
            writeReminder(json, rows);
        else
            writeAttachment(json, rows, baseUrl);
    });
    return extras;
}

void writeTask(JsonWriter &json, const QSqlQuery &row, const TaskExtras &extras)
{
    const int priority = row.value(6).toInt();
    const bool groupSeen = !row.value(3).isNull();
    json.beginObject();
    json.key("id");
    json.integer(row.value(0).toLongLong());
    json.key("title");
    json.string(row.value(1).toString());
    json.key("notes");
    json.string(row.value(2).toString());
    json.key("category");
    optionalInteger(json, row.value(3));
    json.key("category_name");
    optionalText(json, groupSeen ? row.value(4) : QVariant());
    json.key("category_color");
    optionalText(json, groupSeen ? row.value(5) : QVariant());
    json.key("priority");
    json.integer(priority);
    json.key("priority_label");
    json.string(std::string_view(priorityLabel(priority)));
    json.key("due_date");
    optionalText(json, row.value(7));
    json.key("due_time");
    optionalText(json, row.value(8));
    json.key("completed");
    json.boolean(row.value(9).toBool());
    json.key("auto_complete");
    json.boolean(row.value(10).toBool());
    json.key("estimated_minutes");
    optionalInteger(json, row.value(11));
    json.key("access");
    json.string(accessText(static_cast<Access>(row.value(12).toInt())));
    json.key("is_shared");
    json.boolean(row.value(13).toBool());
    json.key("owner_name");
    optionalText(json, row.value(14));
    json.key("reminders");
    json.rawArray(std::string_view(extras.reminders.constData(), static_cast<std::size_t>(extras.reminders.size())));
    json.key("attachments");
    json.rawArray(
        std::string_view(extras.attachments.constData(), static_cast<std::size_t>(extras.attachments.size())));
    json.endObject();
}

} // namespace

ListStatement taskRowsStatement(const TaskSelection &selection)
{
    QVariantList values;
    const QString with = selectedTasks(selection, values);
    const QString completed = completedSql(QStringLiteral("t"), selection.clock, values);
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
    return { sql, values };
}

ListStatement taskExtrasStatement(const TaskSelection &selection)
{
    QVariantList values;
    const QString sql = selectedTasks(selection, values)
        + QStringLiteral(" SELECT 0 AS kind, r.todo_id, r.id, r.remind_at AS sort_key, NULL, NULL, NULL"
                         "  FROM reminders r JOIN selected s ON s.id = r.todo_id"
                         " UNION ALL"
                         " SELECT 1, a.todo_id, a.id, a.id, a.name, a.content_type, a.size_bytes"
                         "  FROM attachments a JOIN selected s ON s.id = a.todo_id"
                         " ORDER BY 1, 4, 3");
    return { sql, values };
}

QByteArray taskListJson(const Database &db, const TaskSelection &selection, const QString &baseUrl)
{
    // Reminders and attachments first, so each task is written whole, in one pass over its rows.
    const QHash<qint64, TaskExtras> extras = readExtras(db, selection, baseUrl);
    const TaskExtras none;
    QByteArray text;
    JsonWriter json(text);
    json.beginArray();
    const ListStatement statement = taskRowsStatement(selection);
    db.eachRow(statement.sql, statement.values, [&](const QSqlQuery &rows) {
        const auto found = extras.constFind(rows.value(0).toLongLong());
        writeTask(json, rows, found == extras.constEnd() ? none : *found);
    });
    json.endArray();
    return text;
}

std::optional<nlohmann::ordered_json> taskRecord(
    const Database &db, const TaskSelection &selection, const QString &baseUrl)
{
    const QByteArray text = taskListJson(db, selection, baseUrl);
    nlohmann::ordered_json tasks = nlohmann::ordered_json::parse(text.cbegin(), text.cend());
    if (tasks.empty())
        return std::nullopt;
    return std::move(tasks.front());
}

} // namespace kelvory::server
