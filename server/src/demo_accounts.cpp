#include "demo_accounts.h"

#include "accounts.h"
#include "database.h"
#include "users.h"

#include <QSqlRecord>

#include <vector>

namespace kelvory::server {

namespace {

struct StoredRow
{
    QStringList columns;
    QVariantList values;
};

std::vector<StoredRow> rowsOf(const Database &db, const QString &table, const QString &column, qint64 userId)
{
    QSqlQuery query = db.run(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, column), { userId });
    std::vector<StoredRow> rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        StoredRow row;
        for (int i = 0; i < record.count(); ++i) {
            row.columns.append(record.fieldName(i));
            row.values.append(record.value(i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void insertRow(const Database &db, const QString &table, const StoredRow &row)
{
    const QStringList placeholders(row.columns.size(), QStringLiteral("?"));
    db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(table, row.columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
        row.values);
}

} // namespace

qint64 demoAccount(
    Database &db, const QString &email, const QString &username, const QString &name, const QString &password)
{
    if (const std::optional<UserRecord> existing = findUserByUsername(db, username))
        return existing->id;
    return createUser(db, email, username, name, password);
}

QStringList emptyAccount(const Database &db, qint64 userId)
{
    QStringList files;
    QSqlQuery attachments = db.run(QStringLiteral("SELECT a.stored_name FROM attachments a "
                                                  "JOIN todos t ON t.id = a.todo_id WHERE t.owner_id = ?"),
        { userId });
    while (attachments.next())
        files.append(attachments.value(0).toString());

    const std::vector<StoredRow> account = rowsOf(db, QStringLiteral("users"), QStringLiteral("id"), userId);
    const std::vector<StoredRow> tokens = rowsOf(db, QStringLiteral("auth_tokens"), QStringLiteral("user_id"), userId);
    db.run(QStringLiteral("DELETE FROM users WHERE id = ?"), { userId });
    for (const StoredRow &row : account)
        insertRow(db, QStringLiteral("users"), row);
    for (const StoredRow &row : tokens)
        insertRow(db, QStringLiteral("auth_tokens"), row);
    return files;
}

} // namespace kelvory::server
