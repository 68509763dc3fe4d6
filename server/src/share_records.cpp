#include "share_records.h"

#include "database.h"
#include "link_keys.h"

#include <QDateTime>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

QString inviteSubject(qint64 shareId)
{
    return QStringLiteral("invite/%1").arg(shareId);
}

QString linkSubject(qint64 linkId, qint64 generation)
{
    return QStringLiteral("link/%1/%2").arg(linkId).arg(generation);
}

Json optionalInstant(const QVariant &msecs)
{
    if (msecs.isNull())
        return nullptr;
    return QDateTime::fromMSecsSinceEpoch(msecs.toLongLong(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

QString inviteUrl(const LinkKeys &keys, qint64 shareId, const QString &base)
{
    return QStringLiteral("%1/?invite=%2.%3").arg(base).arg(shareId).arg(keys.sign(inviteSubject(shareId)));
}

Json shareJson(const Database &db, const LinkKeys &keys, qint64 shareId, const QString &inviteBase)
{
    QSqlQuery row
        = db.run(QStringLiteral("SELECT s.id, s.email, s.access, s.status,"
                                "  CASE WHEN u.id IS NULL THEN NULL ELSE COALESCE(NULLIF(u.name, ''), u.username) END,"
                                "  s.last_seen_at"
                                " FROM shares s LEFT JOIN users u ON u.id = s.user_id WHERE s.id = ?"),
            { shareId });
    if (!row.next())
        return nullptr;
    const QString status = row.value(3).toString();
    const bool waiting = status == QLatin1String("waiting");
    return Json { { "id", row.value(0).toLongLong() }, { "email", row.value(1).toString().toStdString() },
        { "access", row.value(2).toString().toStdString() }, { "status", status.toStdString() },
        { "person", row.value(4).isNull() ? Json(nullptr) : Json(row.value(4).toString().toStdString()) },
        { "invite_url",
            waiting && !inviteBase.isNull() ? inviteUrl(keys, shareId, inviteBase).toStdString() : std::string() },
        { "last_seen_at", optionalInstant(row.value(5)) } };
}

void claimWaitingShares(const Database &db)
{
    db.run(QStringLiteral("UPDATE shares SET status = 'invited',"
                          " user_id = (SELECT u.id FROM users u WHERE u.email_key = shares.email_key)"
                          " WHERE status = 'waiting' AND EXISTS (SELECT 1 FROM users u"
                          "  WHERE u.email_key = shares.email_key AND u.id <> shares.owner_id)"));
}

void claimInvite(const Database &db, const LinkKeys &keys, qint64 userId, const QString &token)
{
    const qsizetype dot = token.indexOf(QLatin1Char('.'));
    bool isNumber = false;
    const qint64 shareId = token.left(dot).toLongLong(&isNumber);
    if (dot <= 0 || !isNumber || !keys.verify(inviteSubject(shareId), token.mid(dot + 1)))
        return;
    db.run(QStringLiteral("UPDATE shares SET status = 'invited', user_id = ?"
                          " WHERE id = ? AND status = 'waiting' AND owner_id <> ?"),
        { userId, shareId, userId });
}

bool publicLinkKeyMatches(const LinkKeys &keys, qint64 linkId, qint64 generation, const QString &key)
{
    return keys.verify(linkSubject(linkId, generation), key);
}

Json publicLinkJson(const Database &db, const LinkKeys &keys, qint64 linkId, const QString &base)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT generation, show_completed, view_count, last_viewed_at"
                                          " FROM public_links WHERE id = ?"),
        { linkId });
    if (!row.next())
        return nullptr;
    const QString url = QStringLiteral("%1/public/%2/?key=%3")
                            .arg(base)
                            .arg(linkId)
                            .arg(keys.sign(linkSubject(linkId, row.value(0).toLongLong())));
    return Json { { "id", linkId }, { "url", url.toStdString() }, { "is_active", true },
        { "show_completed", row.value(1).toBool() }, { "view_count", row.value(2).toLongLong() },
        { "last_viewed_at", optionalInstant(row.value(3)) } };
}

} // namespace kelvory::server
