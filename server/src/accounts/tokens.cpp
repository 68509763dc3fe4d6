/*
 * Issues, looks up and revokes session tokens kept in the auth_tokens table. A token's text is 32
 * random bytes in URL-safe base64, returned once to the caller. Only its SHA-256 hex digest is
 * stored, so lookup hashes the presented text the same way and compares digests. findToken refuses
 * a token idle longer than 90 days and refreshes last_used_at at most once a day, so most requests
 * only read.
 */
#include "accounts/tokens.h"

#include "accounts/sodium_ready.h"
#include "storage/database.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <sodium.h>

#include <array>

namespace kelvory::server {

namespace {

// A token unused this long stops working.
constexpr qint64 unusedLimitMs = 90LL * 24 * 60 * 60 * 1000;
// A token's last use is stored this often at most, so requests rarely write.
constexpr qint64 useRecordedEveryMs = 24LL * 60 * 60 * 1000;

// The hex digits are ASCII, so the Latin-1 conversion loses nothing.
QString sha256Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

QString issueToken(const Database &db, qint64 userId, const QString &app, const QString &device)
{
    ensureSodiumReady();
    std::array<unsigned char, 32> random {};
    randombytes_buf(random.data(), random.size());
    // Base64url without padding turns 32 bytes into 43 characters from A–Z, a–z, 0–9, '-' and '_',
    // so the text fits a header or URL unescaped.
    const QByteArray text
        = QByteArray(reinterpret_cast<const char *>(random.data()), static_cast<qsizetype>(random.size()))
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Wipes the raw bytes once they are encoded; the encoded text stays in `text`.
    sodium_memzero(random.data(), random.size());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // created_at and last_used_at start equal, so a new token counts as just used.
    db.run(QStringLiteral("INSERT INTO auth_tokens (user_id, token_hash, app, device, created_at, last_used_at) "
                          "VALUES (?, ?, ?, ?, ?, ?)"),
        { userId, sha256Hex(text), app, device, now, now });
    return QString::fromLatin1(text);
}

std::optional<SessionToken> findToken(const Database &db, const QString &token)
{
    // COALESCE falls back to created_at when last_used_at is null, so a token never recorded as
    // used is measured from its creation.
    QSqlQuery query = db.run(QStringLiteral("SELECT id, user_id, COALESCE(last_used_at, created_at) FROM auth_tokens"
                                            " WHERE token_hash = ?"),
        { sha256Hex(token.toUtf8()) });
    if (!query.next())
        return std::nullopt;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 lastUsed = query.value(2).toLongLong();
    // Example: a token last used 91 days ago is 7,862,400,000 ms old, above the 7,776,000,000 ms
    // limit, so it is refused; exactly 90 days still passes because the test is strict.
    if (now - lastUsed > unusedLimitMs)
        return std::nullopt;
    const SessionToken session { query.value(0).toLongLong(), query.value(1).toLongLong() };
    // Writes only when the stored use is more than a day old, so repeated use within a day costs a
    // read and no write.
    if (now - lastUsed > useRecordedEveryMs) {
        try {
            db.run(QStringLiteral("UPDATE auth_tokens SET last_used_at = ? WHERE id = ?"), { now, session.id });
        } catch (const DatabaseBusy &) {
            // Recorded on a later request; the token is valid either way.
        }
    }
    return session;
}

void revokeAllTokens(const Database &db, qint64 userId)
{
    // Removing the rows makes findToken return nothing for every token of the user.
    db.run(QStringLiteral("DELETE FROM auth_tokens WHERE user_id = ?"), { userId });
}

void revokeToken(const Database &db, qint64 tokenId)
{
    db.run(QStringLiteral("DELETE FROM auth_tokens WHERE id = ?"), { tokenId });
}

} // namespace kelvory::server
