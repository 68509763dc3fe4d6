/*
 * Builds the JSON for shares and public links, and signs and checks their addresses. Each address
 * carries a signature over a subject text made from the row id, the row's secret and, for links,
 * the generation. A new secret or generation therefore invalidates every earlier address.
 * shareJson and publicLinkJson read one row and return JSON null when it is missing. claimInvite
 * verifies an invite token, then moves a waiting share to invited in one conditional update.
 */
#include "share_records.h"

#include "database.h"
#include "link_keys.h"

#include <QDateTime>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// For example, share 7 with secret "s" gives the subject "invite/7/s".
QString inviteSubject(qint64 shareId, const QString &secret)
{
    return QStringLiteral("invite/%1/%2").arg(shareId).arg(secret);
}

QString linkSubject(qint64 linkId, qint64 generation, const QString &secret)
{
    return QStringLiteral("link/%1/%2/%3").arg(linkId).arg(generation).arg(secret);
}

// Times are stored as milliseconds since the epoch and shown as UTC ISO text with milliseconds, or
// as JSON null when unset.
Json optionalInstant(const QVariant &msecs)
{
    if (msecs.isNull())
        return nullptr;
    return QDateTime::fromMSecsSinceEpoch(msecs.toLongLong(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

QString inviteUrl(const LinkKeys &keys, qint64 shareId, const QString &secret, const QString &base)
{
    // The token is "<id>.<signature>", which claimInvite splits at the first dot.
    return QStringLiteral("%1/?invite=%2.%3").arg(base).arg(shareId).arg(keys.sign(inviteSubject(shareId, secret)));
}

Json shareJson(const Database &db, const LinkKeys &keys, qint64 shareId, const QString &inviteBase)
{
    // The person is the linked account's name, or its user name when the name is empty, and stays
    // null while no account is linked.
    QSqlQuery row
        = db.run(QStringLiteral("SELECT s.id, s.email, s.access, s.status,"
                                "  CASE WHEN u.id IS NULL THEN NULL ELSE COALESCE(NULLIF(u.name, ''), u.username) END,"
                                "  s.last_seen_at, s.secret"
                                " FROM shares s LEFT JOIN users u ON u.id = s.user_id WHERE s.id = ?"),
            { shareId });
    if (!row.next())
        return nullptr;
    const QString status = row.value(3).toString();
    // An invite URL is given only while the share is waiting and a non-null base was passed;
    // otherwise the field is an empty string, not null.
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
    // indexOf gives -1 when there is no dot and 0 when the token starts with one, and both fail
    // the dot <= 0 test. "7.abc" gives share 7 and signature "abc".
    const qsizetype dot = token.indexOf(QLatin1Char('.'));
    bool isNumber = false;
    const qint64 shareId = token.left(dot).toLongLong(&isNumber);
    if (dot <= 0 || !isNumber)
        return false;
    QSqlQuery row = db.run(QStringLiteral("SELECT secret FROM shares WHERE id = ?"), { shareId });
    // The signature is checked against the stored secret before anything is written.
    if (!row.next() || !keys.verify(inviteSubject(shareId, row.value(0).toString()), token.mid(dot + 1)))
        return false;
    // The update changes only a waiting share whose owner is not the claimer, and RETURNING yields
    // a row only when it changed one. A second claim, or the owner claiming their own invite,
    // therefore returns false.
    return db
        .run(QStringLiteral("UPDATE shares SET status = 'invited', user_id = ?"
                            " WHERE id = ? AND status = 'waiting' AND owner_id <> ? RETURNING id"),
            { userId, shareId, userId })
        .next();
}

bool publicLinkKeyMatches(
    const LinkKeys &keys, qint64 linkId, qint64 generation, const QString &secret, const QString &key)
{
    return keys.verify(linkSubject(linkId, generation, secret), key);
}

Json publicLinkJson(const Database &db, const LinkKeys &keys, qint64 linkId, const QString &base)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT generation, show_completed, view_count, last_viewed_at, secret"
                                          " FROM public_links WHERE id = ?"),
        { linkId });
    if (!row.next())
        return nullptr;
    // The URL is signed for the row's current generation and secret, so it changes after each
    // rotate.
    const QString url = QStringLiteral("%1/public/%2/?key=%3")
                            .arg(base)
                            .arg(linkId)
                            .arg(keys.sign(linkSubject(linkId, row.value(0).toLongLong(), row.value(4).toString())));
    // is_active is always true, because a deleted link has no row and returns null above.
    return Json { { "id", linkId }, { "url", url.toStdString() }, { "is_active", true },
        { "show_completed", row.value(1).toBool() }, { "view_count", row.value(2).toLongLong() },
        { "last_viewed_at", optionalInstant(row.value(3)) } };
}

} // namespace kelvory::server
