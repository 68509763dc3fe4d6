/*
 * Writes the task list answer as JSON text straight from database rows. selectedTasks gives the
 * WITH prefix that picks the tasks and the person's right on each; taskExtrasStatement and
 * taskRowsStatement both start with it. writeTaskList first gathers reminders and attachments per
 * task id, then writes each task row with its extras. taskRecord parses that text and keeps the
 * first task. The row writers are templates, so SqliteRow and QueryRow pass through the same code.
 */
#include "tasks/task_listing.h"

#include "attachments/size_label.h"
#include "http/json_writer.h"
#include "http/utc_time_text.h"
#include "storage/database.h"
#include "storage/sqlite_statement.h"
#include "tasks/access_rights.h"

#include <QDateTime>
#include <QHash>

namespace kelvory::server {

namespace {

// The expressions every statement starts with, ending in "selected (id, rank)": the chosen tasks
// with the person's right on each. Binds the person's id, then the group id and the task id when set.
QString selectedTasks(const TaskSelection &selection, QVariantList &values)
{
    // Assigning resets the list, so the person's id is always the first bound value and later
    // builders append after it.
    values = { selection.userId };
    // task_rights takes each task's strongest right from three sources: ownership (3), the right
    // on its group from group_rights, and an accepted direct share (2 for write, else 1). For
    // example, a task in a group shared for reading that also has a write share gets rows 1 and 2,
    // and MAX gives 2.
    QString sql = QStringLiteral("WITH RECURSIVE me (uid) AS (SELECT CAST(? AS BIGINT)), %1,"
                                 " task_rights (id, rank) AS (SELECT id, MAX(rank) FROM ("
                                 "  SELECT t.id, 3 AS rank FROM todos t WHERE t.owner_id = (SELECT uid FROM me)"
                                 "  UNION ALL SELECT t.id, g.rank FROM todos t JOIN group_rights g"
                                 "   ON t.category_id = g.id"
                                 "  UNION ALL SELECT s.todo_id, CASE s.access WHEN 'write' THEN 2 ELSE 1 END"
                                 "   FROM shares s WHERE s.user_id = (SELECT uid FROM me) AND s.status = 'accepted'"
                                 "   AND s.todo_id IS NOT NULL) AS r GROUP BY id),")
                      .arg(groupRightsCte());
    // Starting from "1 = 1" lets each filter be appended with " AND".
    QString condition = QStringLiteral("1 = 1");
    if (selection.groupId) {
        // The group filter covers the chosen group and every group below it. Tasks in any of them
        // qualify, but only those that have a row in task_rights.
        sql += QStringLiteral(" subtree (id) AS (SELECT CAST(? AS BIGINT) UNION SELECT c.id FROM categories c"
                              "  JOIN subtree s ON c.parent_id = s.id),");
        values.append(*selection.groupId);
        condition += QStringLiteral(" AND t.category_id IN (SELECT id FROM subtree)");
    }
    if (selection.taskId) {
        condition += QStringLiteral(" AND t.id = ?");
        values.append(*selection.taskId);
    }
    // Placeholders appear as the person's id, then the group id, then the task id, matching the
    // order of the appends above.
    return sql
        + QStringLiteral(" selected (id, rank) AS (SELECT r.id, r.rank FROM task_rights r JOIN todos t ON t.id = r.id"
                         " WHERE %1)")
              .arg(condition);
}

const char *priorityLabel(int priority)
{
    // 1 is Low, 3 is High, and any other value is Medium.
    return priority == 1 ? "Low" : priority == 3 ? "High" : "Medium";
}

// A row of Qt Sql read the way SqliteRow reads its own: the engines other than SQLite go this way.
class QueryRow
{
public:
    // QueryRow holds only a reference, so it is used only inside the eachRow callback while the
    // query sits on that row.
    explicit QueryRow(const QSqlQuery &query) : m_query(query) { }

    bool isNull(int column) const { return m_query.value(column).isNull(); }
    qint64 integer(int column) const { return m_query.value(column).toLongLong(); }
    bool flag(int column) const { return m_query.value(column).toBool(); }
    QString text(int column) const { return m_query.value(column).toString(); }

private:
    const QSqlQuery &m_query;
};

template<typename Row> void optionalText(JsonWriter &json, const Row &row, int column)
{
    if (row.isNull(column))
        json.null();
    else
        json.string(row.text(column));
}

template<typename Row> void optionalInteger(JsonWriter &json, const Row &row, int column)
{
    if (row.isNull(column))
        json.null();
    else
        json.integer(row.integer(column));
}

// The reminders and attachments of one task, each as the text of a JSON array's elements.
struct TaskExtras
{
    // Each string holds the elements joined by commas, without brackets; rawArray adds the
    // brackets.
    std::string reminders;
    std::string attachments;
};

template<typename Row> void writeReminder(JsonWriter &json, const Row &row)
{
    json.beginObject();
    json.key("id");
    json.integer(row.integer(2));
    json.key("remind_at");
    // remind_at is stored in milliseconds since the epoch. utcTimeText writes into the
    // 24-character buffer; when it gives nothing, Qt formats the same instant in UTC.
    const qint64 remindAt = row.integer(3);
    std::array<char, 24> text;
    if (const std::optional<std::string_view> fast = utcTimeText(remindAt, text))
        json.string(*fast);
    else
        json.string(QDateTime::fromMSecsSinceEpoch(remindAt, Qt::UTC).toString(Qt::ISODateWithMs));
    json.endObject();
}

template<typename Row> void writeAttachment(JsonWriter &json, const Row &row, const QString &baseUrl)
{
    // Columns follow the attachment half of taskExtrasStatement: 2 is the id, 4 the name, 5 the
    // content type and 6 the size.
    const qint64 id = row.integer(2);
    const qint64 size = row.integer(6);
    json.beginObject();
    json.key("id");
    json.integer(id);
    json.key("name");
    json.string(row.text(4));
    json.key("size_bytes");
    json.integer(size);
    json.key("size_label");
    json.string(sizeLabel(size));
    json.key("content_type");
    json.string(row.text(5));
    json.key("url");
    json.string(QStringLiteral("%1/api/attachments/%2/download/").arg(baseUrl).arg(id));
    json.endObject();
}

template<typename Row> void addExtra(QHash<qint64, TaskExtras> &extras, const Row &row, const QString &baseUrl)
{
    // Column 1 is the task id, and the first row of a task creates its entry.
    TaskExtras &task = extras[row.integer(1)];
    // Kind 0 rows are reminders and kind 1 rows are attachments.
    const bool reminder = row.integer(0) == 0;
    std::string &text = reminder ? task.reminders : task.attachments;
    // A comma goes before every element except the first.
    if (!text.empty())
        text.push_back(',');
    JsonWriter json(text);
    if (reminder)
        writeReminder(json, row);
    else
        writeAttachment(json, row, baseUrl);
}

template<typename Row> void writeTask(JsonWriter &json, const Row &row, const TaskExtras &extras)
{
    // Columns follow the SELECT of taskRowsStatement. Column 3 is g.id from group_rights, not
    // t.category_id.
    const auto priority = static_cast<int>(row.integer(6));
    // For a task in a group the person cannot see, column 3 is null, so "category" is written as
    // null as well.
    const bool groupSeen = !row.isNull(3);
    json.beginObject();
    json.key("id");
    json.integer(row.integer(0));
    json.key("title");
    json.string(row.text(1));
    json.key("notes");
    json.string(row.text(2));
    json.key("category");
    optionalInteger(json, row, 3);
    // The group's name and colour only where the person sees the group.
    const auto groupText = [&](int column) {
        if (groupSeen)
            optionalText(json, row, column);
        else
            json.null();
    };
    json.key("category_name");
    groupText(4);
    json.key("category_color");
    groupText(5);
    json.key("priority");
    json.integer(priority);
    json.key("priority_label");
    json.string(std::string_view(priorityLabel(priority)));
    json.key("due_date");
    optionalText(json, row, 7);
    json.key("due_time");
    optionalText(json, row, 8);
    json.key("completed");
    json.boolean(row.flag(9));
    json.key("auto_complete");
    json.boolean(row.flag(10));
    json.key("estimated_minutes");
    optionalInteger(json, row, 11);
    json.key("access");
    json.string(accessText(static_cast<Access>(row.integer(12))));
    json.key("is_shared");
    json.boolean(row.flag(13));
    json.key("owner_name");
    optionalText(json, row, 14);
    json.key("reminders");
    json.rawArray(extras.reminders);
    json.key("attachments");
    json.rawArray(extras.attachments);
    json.endObject();
}

// Runs `statement` and calls `onRow` with each row: on SQLite through its own interface, elsewhere
// through Qt Sql.
template<typename OnRow> void eachRow(const Database &db, const ListStatement &statement, OnRow onRow)
{
    if (db.engine() == Engine::Sqlite) {
        db.eachSqliteRow(statement.sql, statement.values, [&](const SqliteRow &row) { onRow(row); });
        return;
    }
    db.eachRow(statement.sql, statement.values, [&](const QSqlQuery &query) { onRow(QueryRow(query)); });
}

} // namespace

ListStatement taskRowsStatement(const TaskSelection &selection)
{
    QVariantList values;
    const QString with = selectedTasks(selection, values);
    // completedSql's three values go after those of selectedTasks, because its condition sits in
    // the final SELECT, after every WITH expression.
    const QString completed = completedSql(QStringLiteral("t"), selection.clock, values);
    // "done" uses completedSql, so a task that auto-completes and is past its deadline reads as
    // done before upkeep stores it. The sort puts open tasks before done ones, dated before
    // undated, earlier dates first, timed before untimed within a date, then higher priority,
    // newer tasks and higher ids.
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
    // This statement binds only the values of selectedTasks. Sorting by kind, then sort_key, then
    // id keeps each task's reminders in time order and its attachments in id order.
    const QString sql = selectedTasks(selection, values)
        + QStringLiteral(" SELECT 0 AS kind, r.todo_id, r.id, r.remind_at AS sort_key, NULL, NULL, NULL"
                         "  FROM reminders r JOIN selected s ON s.id = r.todo_id"
                         " UNION ALL"
                         " SELECT 1, a.todo_id, a.id, a.id, a.name, a.content_type, a.size_bytes"
                         "  FROM attachments a JOIN selected s ON s.id = a.todo_id"
                         " ORDER BY 1, 4, 3");
    return { sql, values };
}

void writeTaskList(const Database &db, const TaskSelection &selection, const QString &baseUrl, std::string &out)
{
    // Reminders and attachments first, so each task is written whole, in one pass over its rows.
    QHash<qint64, TaskExtras> extras;
    // Both statements start with the same selectedTasks prefix, so the extras belong to exactly
    // the tasks written below.
    eachRow(db, taskExtrasStatement(selection), [&](const auto &row) { addExtra(extras, row, baseUrl); });
    // Tasks with no extras are written with empty arrays.
    const TaskExtras none;
    JsonWriter json(out);
    json.beginArray();
    eachRow(db, taskRowsStatement(selection), [&](const auto &row) {
        const auto found = extras.constFind(row.integer(0));
        writeTask(json, row, found == extras.constEnd() ? none : *found);
    });
    json.endArray();
}

std::optional<nlohmann::ordered_json> taskRecord(
    const Database &db, const TaskSelection &selection, const QString &baseUrl)
{
    std::string text;
    writeTaskList(db, selection, baseUrl, text);
    // The whole list is written as text and parsed back. With a task id set, at most one task is
    // selected. None is selected when the task does not exist or the person has no right on it.
    nlohmann::ordered_json tasks = nlohmann::ordered_json::parse(text);
    if (tasks.empty())
        return std::nullopt;
    return std::move(tasks.front());
}

} // namespace kelvory::server
