/*
 * Reads and writes the shares table. A share has the status waiting when no account has the
 * address, invited when an account has it but has not yet answered, and accepted once that account
 * accepts. shareItem creates waiting or invited rows. claimInvite turns a waiting share into an
 * invitation for whoever holds a valid token, acceptInvitation marks it accepted, and
 * declineInvitation deletes it. The item column in the SQL comes from SharedItem::column, which
 * only yields one of two fixed names; every data value is bound.
 */
#include "sharing/share_store.h"

#include "accounts/users.h"
#include "sharing/link_keys.h"
#include "storage/database.h"

#include <QDateTime>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// Signed by inviteUrl and rebuilt by claimInvite, so both must produce the same string. Including
// the row secret ties the signature to that particular row and not just to its id.
QString inviteSubject(qint64 shareId, const QString &secret)
{
    return QStringLiteral("invite/%1/%2").arg(shareId).arg(secret);
}

// A NULL column becomes JSON null; any other value becomes an ISO 8601 UTC time with milliseconds.
Json optionalInstant(const QVariant &msecs)
{
    if (msecs.isNull())
        return nullptr;
    return QDateTime::fromMSecsSinceEpoch(msecs.toLongLong(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

qint64 shareItem(
    const Database &db, qint64 ownerId, const SharedItem &item, const QString &email, const QString &access)
{
    // When no account has this email key, userId is a null QVariant, so user_id is stored as NULL
    // and the status becomes "waiting".
    QSqlQuery account = db.run(QStringLiteral("SELECT id FROM users WHERE email_key = ?"), { emailKey(email) });
    const QVariant userId = account.next() ? account.value(0) : QVariant();
    // Every share gets a fresh row secret, which later signs its invite address; RETURNING id
    // hands the new id to insertedId.
    return insertedId(
        db.run(QStringLiteral("INSERT INTO shares (owner_id, %1, email, email_key, user_id, access, "
                              "status, secret, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id")
                   .arg(item.column()),
            { ownerId, item.id, email, emailKey(email), userId, access,
                userId.isNull() ? QStringLiteral("waiting") : QStringLiteral("invited"), LinkKeys::newRowSecret(),
                QDateTime::currentMSecsSinceEpoch() }));
}

qint64 shareGroup(const Database &db, qint64 ownerId, qint64 groupId, const QString &email, const QString &access)
{
    return shareItem(db, ownerId, SharedItem { true, groupId }, email, access);
}

qint64 shareTask(const Database &db, qint64 ownerId, qint64 taskId, const QString &email, const QString &access)
{
    return shareItem(db, ownerId, SharedItem { false, taskId }, email, access);
}

QList<ShareRow> sharesOf(const Database &db, const SharedItem &item)
{
    // A NULL user_id reads as 0 through toLongLong, which is how ShareRow marks a waiting share;
    // only the status "accepted" sets accepted.
    QSqlQuery rows
        = db.run(QStringLiteral("SELECT id, user_id, status FROM shares WHERE %1 = ? ORDER BY id").arg(item.column()),
            { item.id });
    QList<ShareRow> shares;
    while (rows.next())
        shares.append(ShareRow { rows.value(0).toLongLong(), rows.value(1).toLongLong(),
            rows.value(2).toString() == QLatin1String("accepted") });
    return shares;
}

bool isSharedWith(const Database &db, const SharedItem &item, const QString &addressKey)
{
    // True as soon as any row matches, whatever its status, so a waiting or invited share also
    // blocks a second invite to the same address.
    return db
        .run(QStringLiteral("SELECT 1 FROM shares WHERE %1 = ? AND email_key = ?").arg(item.column()),
            { item.id, addressKey })
        .next();
}

std::optional<SharedItem> sharedItemOf(const Database &db, qint64 shareId)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT category_id, todo_id FROM shares WHERE id = ?"), { shareId });
    if (!row.next())
        return std::nullopt;
    return row.value(0).isNull() ? SharedItem { false, row.value(1).toLongLong() }
                                 : SharedItem { true, row.value(0).toLongLong() };
}

void setShareAccess(const Database &db, qint64 shareId, const QString &access)
{
    db.run(QStringLiteral("UPDATE shares SET access = ? WHERE id = ?"), { access, shareId });
}

void deleteShare(const Database &db, qint64 shareId)
{
    db.run(QStringLiteral("DELETE FROM shares WHERE id = ?"), { shareId });
}

Json invitationList(const Database &db, qint64 userId)
{
    // Only invited rows are listed; waiting and accepted ones are not. The LEFT JOINs let COALESCE
    // take the name from whichever item the row names, and the sender's name falls back to the
    // username when it is empty or NULL.
    QSqlQuery rows = db.run(
        QStringLiteral("SELECT s.id, CASE WHEN s.category_id IS NULL THEN 'task' ELSE 'list' END,"
                       "  COALESCE(c.name, t.title), s.access, COALESCE(NULLIF(o.name, ''), o.username), o.email"
                       " FROM shares s JOIN users o ON o.id = s.owner_id"
                       " LEFT JOIN categories c ON c.id = s.category_id LEFT JOIN todos t ON t.id = s.todo_id"
                       " WHERE s.user_id = ? AND s.status = 'invited' ORDER BY s.id"),
        { userId });
    Json invitations = Json::array();
    while (rows.next()) {
        invitations.push_back(
            Json { { "id", rows.value(0).toLongLong() }, { "target_kind", rows.value(1).toString().toStdString() },
                { "target_name", rows.value(2).toString().toStdString() },
                { "access", rows.value(3).toString().toStdString() },
                { "from_name", rows.value(4).toString().toStdString() },
                { "from_email", rows.value(5).toString().toStdString() } });
    }
    return invitations;
}

bool acceptInvitation(const Database &db, qint64 userId, qint64 shareId)
{
    // The WHERE conditions make a share that belongs to someone else, or is not invited, change
    // nothing. RETURNING turns next() into a report of whether a row changed.
    return db
        .run(QStringLiteral("UPDATE shares SET status = 'accepted' WHERE id = ? AND user_id = ? AND status = 'invited' "
                            "RETURNING id"),
            { shareId, userId })
        .next();
}

bool declineInvitation(const Database &db, qint64 userId, qint64 shareId)
{
    return db
        .run(QStringLiteral("DELETE FROM shares WHERE id = ? AND user_id = ? AND status = 'invited' RETURNING id"),
            { shareId, userId })
        .next();
}

QString inviteUrl(const LinkKeys &keys, qint64 shareId, const QString &secret, const QString &base)
{
    // For example, share 7 gives "<base>/?invite=7.<signature>", which claimInvite later splits at
    // the first dot.
    return QStringLiteral("%1/?invite=%2.%3").arg(base).arg(shareId).arg(keys.sign(inviteSubject(shareId, secret)));
}

Json shareJson(const Database &db, const LinkKeys &keys, qint64 shareId, const QString &inviteBase)
{
    QSqlQuery row
        = db.run(QStringLiteral("SELECT s.id, s.email, s.access, s.status,"
                                "  CASE WHEN u.id IS NULL THEN NULL ELSE COALESCE(NULLIF(u.name, ''), u.username) END,"
                                "  s.last_seen_at, s.secret"
                                " FROM shares s LEFT JOIN users u ON u.id = s.user_id WHERE s.id = ?"),
            { shareId });
    // A share that no longer exists is answered with JSON null.
    if (!row.next())
        return nullptr;
    const QString status = row.value(3).toString();
    // An invite address is only built for a waiting share with a non-null base; every other share
    // gets an empty string.
    const bool waiting = status == QLatin1String("waiting");
    return Json { { "id", row.value(0).toLongLong() }, { "email", row.value(1).toString().toStdString() },
        { "access", row.value(2).toString().toStdString() }, { "status", status.toStdString() },
        { "person", row.value(4).isNull() ? Json(nullptr) : Json(row.value(4).toString().toStdString()) },
        { "invite_url",
            waiting && !inviteBase.isNull()
                ? inviteUrl(keys, shareId, row.value(6).toString(), inviteBase).toStdString()
                : std::string() },
        { "last_seen_at", optionalInstant(row.value(5)) } };
}

bool claimInvite(const Database &db, const LinkKeys &keys, qint64 userId, const QString &token)
{
    // For "12.abc", dot is 2, the id is 12 and the signature is "abc". A token without a dot (-1),
    // one starting with a dot (0), or one with a non-numeric id such as "x.abc" is rejected.
    const qsizetype dot = token.indexOf(QLatin1Char('.'));
    bool isNumber = false;
    const qint64 shareId = token.left(dot).toLongLong(&isNumber);
    if (dot <= 0 || !isNumber)
        return false;
    QSqlQuery row = db.run(QStringLiteral("SELECT secret FROM shares WHERE id = ?"), { shareId });
    // The signature is checked against the secret stored on the row, so a token built for a
    // different id or secret fails.
    if (!row.next() || !keys.verify(inviteSubject(shareId, row.value(0).toString()), token.mid(dot + 1)))
        return false;
    // Only a waiting share moves, and never to its own owner, so reusing a token that was already
    // claimed returns false.
    return db
        .run(QStringLiteral("UPDATE shares SET status = 'invited', user_id = ?"
                            " WHERE id = ? AND status = 'waiting' AND owner_id <> ? RETURNING id"),
            { userId, shareId, userId })
        .next();
}

} // namespace kelvory::server
