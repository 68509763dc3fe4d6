/*
 * Issues random session tokens and stores only the SHA-256 hex of their text, so a presented token
 * is found by hashing it the same way.
 */
#include "tokens.h"

#include "database.h"
#include "sodium_ready.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <sodium.h>

#include <array>

namespace kelvory::server {

namespace {

QString sha256Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

QString issueToken(const Database &db, qint64 userId, const QString &app, const QString &device)
{
    ensureSodiumReady();
    // 32 random bytes give 43 base64url characters once padding is omitted.
    std::array<unsigned char, 32> random {};
    randombytes_buf(random.data(), random.size());
    const QByteArray text
        = QByteArray(reinterpret_cast<const char *>(random.data()), static_cast<qsizetype>(random.size()))
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Only the raw bytes are wiped; the encoded text is still needed for the hash and the answer.
    sodium_memzero(random.data(), random.size());
    db.run(QStringLiteral("INSERT INTO auth_tokens (user_id, token_hash, app, device, created_at) "
                          "VALUES (?, ?, ?, ?, ?)"),
        { userId, sha256Hex(text), app, device, QDateTime::currentMSecsSinceEpoch() });
    return QString::fromLatin1(text);
}

std::optional<SessionToken> findToken(const Database &db, const QString &token)
{
    QSqlQuery query = db.run(
        QStringLiteral("SELECT id, user_id FROM auth_tokens WHERE token_hash = ?"), { sha256Hex(token.toUtf8()) });
    // An unknown token yields nullopt.
    if (!query.next())
        return std::nullopt;
    // The token row's own id (for revokeToken) and its user.
    return SessionToken { query.value(0).toLongLong(), query.value(1).toLongLong() };
}

void revokeToken(const Database &db, qint64 tokenId)
{
    db.run(QStringLiteral("DELETE FROM auth_tokens WHERE id = ?"), { tokenId });
}

} // namespace kelvory::server
