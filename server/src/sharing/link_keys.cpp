/*
 * Holds the HMAC-SHA256 key that signs link and invitation addresses, and makes the random row
 * secrets those addresses include. On PostgreSQL the key lives in the database's one-row link_key
 * table; on any other engine it is a file named after the database path with "-link.key" added.
 * sign computes the MAC of a subject's UTF-8 bytes and encodes it as unpadded base64url. verify
 * recomputes that MAC and compares it in constant time.
 */
#include "sharing/link_keys.h"

#include "accounts/sodium_ready.h"
#include "storage/database.h"
#include "storage/write_transaction.h"

#include <QFile>

#include <sodium.h>

#include <stdexcept>

namespace kelvory::server {

namespace {

// The HMAC-SHA256 key length in bytes.
constexpr qsizetype keySize = crypto_auth_hmacsha256_KEYBYTES;

QByteArray readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte more than a key is read, so a file that is too long fails the size check in the
    // constructor instead of being cut to length.
    return file.read(keySize + 1);
}

// Creates the key file; another server starting at the same moment may win, and then its key is used.
void createKey(const QString &path)
{
    QByteArray key(keySize, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<std::size_t>(key.size()));
    QFile file(path);
    // NewOnly fails when the file already exists, so a key written by another server is never
    // overwritten; this process's fresh key is then wiped unused.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Owner read and write only.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(key);
    }
    sodium_memzero(key.data(), static_cast<std::size_t>(key.size()));
}

// The key in the database's one-row table, made by the first instance that needs it, so that every
// instance on the database signs and verifies alike.
QByteArray storedKey(const Database &db)
{
    // The lookup and the first insert run in one write transaction, with the row always given id
    // 1.
    WriteTransaction transaction(db);
    QSqlQuery row = db.run(QStringLiteral("SELECT key_hex FROM link_key"));
    QByteArray key;
    if (row.next()) {
        // The key is stored as hex text, and text that decodes to the wrong length makes the
        // constructor throw.
        key = QByteArray::fromHex(row.value(0).toString().toLatin1());
    } else {
        key = QByteArray(keySize, Qt::Uninitialized);
        randombytes_buf(key.data(), static_cast<std::size_t>(key.size()));
        db.run(
            QStringLiteral("INSERT INTO link_key (id, key_hex) VALUES (1, ?)"), { QString::fromLatin1(key.toHex()) });
    }
    transaction.commit();
    return key;
}

} // namespace

LinkKeys::LinkKeys(const Database &db)
{
    ensureSodiumReady();
    if (db.engine() == Engine::Postgresql) {
        m_key = storedKey(db);
        if (m_key.size() != keySize)
            throw std::runtime_error("the link key stored in the database is damaged");
        return;
    }
    // For example, a database at /data/app.db uses /data/app.db-link.key.
    const QString path = db.path() + QStringLiteral("-link.key");
    if (!QFile::exists(path))
        createKey(path);
    m_key = readKey(path);
    if (m_key.size() != keySize)
        throw std::runtime_error(QStringLiteral("cannot use the link key %1").arg(path).toStdString());
}

LinkKeys::~LinkKeys()
{
    // Wipes the key bytes from memory when the object is destroyed.
    sodium_memzero(m_key.data(), static_cast<std::size_t>(m_key.size()));
}

QString LinkKeys::newRowSecret()
{
    ensureSodiumReady();
    // 16 random bytes, which become 32 hex characters.
    QByteArray secret(16, Qt::Uninitialized);
    randombytes_buf(secret.data(), static_cast<std::size_t>(secret.size()));
    return QString::fromLatin1(secret.toHex());
}

QString LinkKeys::sign(const QString &subject) const
{
    const QByteArray message = subject.toUtf8();
    QByteArray mac(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
    crypto_auth_hmacsha256(reinterpret_cast<unsigned char *>(mac.data()),
        reinterpret_cast<const unsigned char *>(message.constData()), static_cast<unsigned long long>(message.size()),
        reinterpret_cast<const unsigned char *>(m_key.constData()));
    // The 32 MAC bytes become 43 base64url characters with no padding, so the value fits in a
    // query string without escaping.
    return QString::fromLatin1(mac.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool LinkKeys::verify(const QString &subject, const QString &signature) const
{
    const QByteArray expected = sign(subject).toLatin1();
    const QByteArray given = signature.toLatin1();
    // Lengths are checked first because sodium_memcmp compares a fixed byte count. Characters
    // outside Latin-1 become '?', which no base64url signature contains.
    return given.size() == expected.size()
        && sodium_memcmp(given.constData(), expected.constData(), static_cast<std::size_t>(expected.size())) == 0;
}

} // namespace kelvory::server
