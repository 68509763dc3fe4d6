/*
 * Reads and writes rows of the users table as UserRecord values. Every lookup shares one column
 * list (selectUser) and one row converter (firstUser), so the SELECT column order and the order
 * firstUser reads them in must change together. E-mail addresses are stored twice: as typed, and
 * as a case-folded key used for every comparison. Insert and profile update both recompute
 * email_key through emailKey, so the two columns stay in step.
 */
#include "accounts/users.h"

#include "storage/database.h"

#include <QDateTime>

namespace kelvory::server {

namespace {

// Ends with a space so that a WHERE clause can be appended directly.
const QString selectUser
    = QStringLiteral("SELECT id, email, username, name, password_hash, week_starts_on, show_weekend FROM users ");

// Uses the first row only and reads columns by position in selectUser's order.
std::optional<UserRecord> firstUser(QSqlQuery query)
{
    if (!query.next())
        return std::nullopt;
    return UserRecord { query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
        query.value(3).toString(), query.value(4).toString(), query.value(5).toInt(), query.value(6).toBool() };
}

} // namespace

QString emailKey(const QString &email)
{
    return email.toCaseFolded();
}

std::optional<UserRecord> findUserById(const Database &db, qint64 id)
{
    return firstUser(db.run(selectUser + QStringLiteral("WHERE id = ?"), { id }));
}

std::optional<UserRecord> findUserByLogin(const Database &db, const QString &login)
{
    // Any "@" sends the lookup to the case-folded e-mail key; anything else is compared to
    // username exactly, case included.
    if (login.contains(QLatin1Char('@')))
        return firstUser(db.run(selectUser + QStringLiteral("WHERE email_key = ?"), { emailKey(login) }));
    return findUserByUsername(db, login);
}

std::optional<UserRecord> findUserByUsername(const Database &db, const QString &username)
{
    return firstUser(db.run(selectUser + QStringLiteral("WHERE username = ?"), { username }));
}

bool emailTaken(const Database &db, const QString &email, qint64 exceptId)
{
    // exceptId leaves out the account being edited, so keeping one's own address is no clash; with
    // the default 0, any row whose id is not 0 counts.
    return db.run(QStringLiteral("SELECT 1 FROM users WHERE email_key = ? AND id <> ?"), { emailKey(email), exceptId })
        .next();
}

bool usernameTaken(const Database &db, const QString &username, qint64 exceptId)
{
    return db.run(QStringLiteral("SELECT 1 FROM users WHERE username = ? AND id <> ?"), { username, exceptId }).next();
}

qint64 insertUser(const Database &db, const UserRecord &user)
{
    // RETURNING id hands the new row's id to insertedId; email_key is derived here and never taken
    // from the record.
    return insertedId(
        db.run(QStringLiteral("INSERT INTO users (email, email_key, username, name, password_hash, week_starts_on, "
                              "show_weekend, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            { nonNullText(user.email), nonNullText(emailKey(user.email)), nonNullText(user.username),
                nonNullText(user.name), user.passwordHash, user.weekStartsOn, user.showWeekend,
                QDateTime::currentMSecsSinceEpoch() }));
}

void updateProfile(const Database &db, const UserRecord &user)
{
    // password_hash is left untouched; it changes only through updatePasswordHash.
    db.run(QStringLiteral("UPDATE users SET email = ?, email_key = ?, username = ?, name = ?, week_starts_on = ?, "
                          "show_weekend = ? WHERE id = ?"),
        { nonNullText(user.email), nonNullText(emailKey(user.email)), nonNullText(user.username),
            nonNullText(user.name), user.weekStartsOn, user.showWeekend, user.id });
}

void updatePasswordHash(const Database &db, qint64 id, const QString &passwordHash)
{
    db.run(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"), { passwordHash, id });
}

} // namespace kelvory::server
