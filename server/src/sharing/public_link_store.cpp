/*
 * Reads and writes the public_links table and assembles what a link's public page shows. A link
 * names a group or a task and has a generation and a random row secret. Its address carries the
 * LinkKeys signature of "link/<id>/<generation>/<secret>", so rotating the link, which bumps the
 * generation and replaces the secret, stops every older address. publicPage queries one task, or
 * every task in a group's whole subtree, with completion worked out by completedSql at the clock's
 * moment.
 */
#include "sharing/public_link_store.h"

#include "sharing/link_keys.h"
#include "storage/database.h"

#include <QDateTime>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

QString linkSubject(qint64 linkId, qint64 generation, const QString &secret)
{
    // Link 12 in generation 3 with secret s gives "link/12/3/s"; changing any part changes the
    // signature.
    return QStringLiteral("link/%1/%2/%3").arg(linkId).arg(generation).arg(secret);
}

Json optionalInstant(const QVariant &msecs)
{
    // A link that was never viewed has NULL here and answers JSON null.
    if (msecs.isNull())
        return nullptr;
    return QDateTime::fromMSecsSinceEpoch(msecs.toLongLong(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

PublicTask publicTask(const QSqlQuery &row)
{
    // Columns are read by position, so they must follow pageColumns: title, notes, group name, due
    // date, due time, priority, done.
    return PublicTask { row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
        row.value(3).toString(), row.value(4).toString(), row.value(5).toInt(), row.value(6).toBool() };
}

// COALESCE turns a missing group, due date or due time into an empty string, which the page treats
// as absent.
const QString pageColumns = QStringLiteral("t.title, t.notes, COALESCE(c.name, ''), COALESCE(t.due_date, ''),"
                                           " COALESCE(t.due_time, ''), t.priority, t.done");

} // namespace

std::optional<StoredLink> findLink(const Database &db, qint64 linkId)
{
    QSqlQuery row
        = db.run(QStringLiteral(
                     "SELECT generation, category_id, todo_id, show_completed, secret FROM public_links WHERE id = ?"),
            { linkId });
    if (!row.next())
        return std::nullopt;
    // A null category_id marks a task link.
    return StoredLink { row.value(0).toLongLong(),
        row.value(1).isNull() ? SharedItem { false, row.value(2).toLongLong() }
                              : SharedItem { true, row.value(1).toLongLong() },
        row.value(3).toBool(), row.value(4).toString() };
}

QList<qint64> linksOf(const Database &db, const SharedItem &item)
{
    QSqlQuery rows = db.run(
        QStringLiteral("SELECT id FROM public_links WHERE %1 = ? ORDER BY id").arg(item.column()), { item.id });
    QList<qint64> ids;
    while (rows.next())
        ids.append(rows.value(0).toLongLong());
    return ids;
}

qint64 createLink(const Database &db, qint64 ownerId, const SharedItem &item)
{
    // created_at is stored as milliseconds since the epoch, and the new id comes back through
    // RETURNING.
    return insertedId(db.run(
        QStringLiteral("INSERT INTO public_links (owner_id, %1, secret, created_at) VALUES (?, ?, ?, ?) RETURNING id")
            .arg(item.column()),
        { ownerId, item.id, LinkKeys::newRowSecret(), QDateTime::currentMSecsSinceEpoch() }));
}

void rotateLink(const Database &db, qint64 linkId)
{
    // Resetting view_count and last_viewed_at makes the statistics count the new address only.
    db.run(QStringLiteral("UPDATE public_links SET generation = generation + 1, secret = ?, view_count = 0,"
                          " last_viewed_at = NULL WHERE id = ?"),
        { LinkKeys::newRowSecret(), linkId });
}

void setLinkShowsCompleted(const Database &db, qint64 linkId, bool showCompleted)
{
    db.run(QStringLiteral("UPDATE public_links SET show_completed = ? WHERE id = ?"), { showCompleted, linkId });
}

void deleteLink(const Database &db, qint64 linkId)
{
    db.run(QStringLiteral("DELETE FROM public_links WHERE id = ?"), { linkId });
}

void countLinkView(const Database &db, qint64 linkId, qint64 generation)
{
    // The generation condition turns the update into a no-op when the link has been rotated or
    // deleted since the page was read.
    db.run(QStringLiteral("UPDATE public_links SET view_count = view_count + 1, last_viewed_at = ?"
                          " WHERE id = ? AND generation = ?"),
        { QDateTime::currentMSecsSinceEpoch(), linkId, generation });
}

PublicPage publicPage(const Database &db, const WallClock &clock, const StoredLink &link)
{
    QVariantList values;
    PublicPage page;
    if (!link.item.isGroup) {
        // completedSql appends its own bind values and returns SQL. It is called before the id is
        // appended because its placeholders come first in this query's text.
        const QString done = completedSql(QStringLiteral("todos"), clock, values);
        values.append(link.item.id);
        QSqlQuery row = db.run(QStringLiteral("WITH shown AS (SELECT todos.*, %2 AS done FROM todos WHERE id = ?)"
                                              " SELECT %1 FROM shown t LEFT JOIN categories c ON c.id = t.category_id")
                                   .arg(pageColumns, done),
            values);
        // A task page's heading is the task title, and a missing task leaves the page empty.
        // showCompleted is not applied to a single task.
        if (row.next()) {
            page.heading = row.value(0).toString();
            page.tasks.append(publicTask(row));
        }
        return page;
    }
    page.isGroup = true;
    QSqlQuery group = db.run(QStringLiteral("SELECT name FROM categories WHERE id = ?"), { link.item.id });
    // A group that no longer exists leaves the heading empty.
    if (group.next())
        page.heading = group.value(0).toString();
    // Bind values follow placeholder order: first the subtree root id, then completedSql's values,
    // then show_completed.
    values.append(link.item.id);
    const QString done = completedSql(QStringLiteral("todos"), clock, values);
    values.append(link.showCompleted);
    // The recursive subtree holds the group and every group below it, and UNION drops repeated
    // ids, so a loop in parent_id still ends. Rows are ordered open before done, dated before
    // undated by date and then time, higher priority first, newest first, with the id as the last
    // tie-break.
    QSqlQuery rows = db.run(
        QStringLiteral("WITH RECURSIVE subtree (id) AS (SELECT CAST(? AS BIGINT) UNION SELECT c.id FROM categories c"
                       "  JOIN subtree s ON c.parent_id = s.id),"
                       " shown AS (SELECT todos.*, %2 AS done FROM todos"
                       "  WHERE category_id IN (SELECT id FROM subtree))"
                       " SELECT %1 FROM shown t JOIN categories c ON c.id = t.category_id"
                       " WHERE (? OR NOT t.done)"
                       " ORDER BY t.done, t.due_date IS NULL, t.due_date, t.due_time IS NULL, t.due_time,"
                       "  t.priority DESC, t.created_at DESC, t.id DESC")
            .arg(pageColumns, done),
        values);
    while (rows.next())
        page.tasks.append(publicTask(rows));
    return page;
}

Json publicLinkJson(const Database &db, const LinkKeys &keys, qint64 linkId, const QString &base)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT generation, show_completed, view_count, last_viewed_at, secret"
                                          " FROM public_links WHERE id = ?"),
        { linkId });
    if (!row.next())
        return nullptr;
    const QString url = QStringLiteral("%1/public/%2/?key=%3")
                            .arg(base)
                            .arg(linkId)
                            .arg(keys.sign(linkSubject(linkId, row.value(0).toLongLong(), row.value(4).toString())));
    // is_active is always true in this answer, because a deleted link returns null above.
    return Json { { "id", linkId }, { "url", url.toStdString() }, { "is_active", true },
        { "show_completed", row.value(1).toBool() }, { "view_count", row.value(2).toLongLong() },
        { "last_viewed_at", optionalInstant(row.value(3)) } };
}

bool publicLinkKeyMatches(const LinkKeys &keys, qint64 linkId, const StoredLink &link, const QString &key)
{
    // The subject is rebuilt from the stored generation and secret, so a key made before a
    // rotation no longer matches.
    return keys.verify(linkSubject(linkId, link.generation, link.secret), key);
}

} // namespace kelvory::server
