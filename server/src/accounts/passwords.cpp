/*
 * Wraps libsodium's Argon2id string API, and each call first makes sure libsodium is initialised.
 * A hash is kept as the text libsodium writes, with salt and limits inside, so checking a password
 * later needs only that text.
 */
#include "accounts/passwords.h"

#include "accounts/sodium_ready.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace kelvory::server {

QString hashPassword(const QString &password)
{
    ensureSodiumReady();
    const QByteArray utf8 = password.toUtf8();
    std::array<char, crypto_pwhash_STRBYTES> out {};
    // The output buffer is zero-filled, so the string libsodium writes ends in a NUL before it is
    // read as Latin-1. A nonzero result is raised as a runtime_error.
    if (crypto_pwhash_str_alg(out.data(), utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return QString::fromLatin1(out.data());
}

bool verifyPassword(const QString &storedHash, const QString &password)
{
    ensureSodiumReady();
    // libsodium reads the hash as a NUL-terminated string of at most STRBYTES.
    const QByteArray hash = storedHash.toLatin1();
    // One byte must stay free for the terminating NUL, which the zero-filled buffer supplies after
    // the copy.
    if (hash.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return false;
    std::array<char, crypto_pwhash_STRBYTES> buffer {};
    std::memcpy(buffer.data(), hash.constData(), static_cast<std::size_t>(hash.size()));
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(buffer.data(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
}

void verifyAgainstDummyHash(const QString &password)
{
    // The dummy hash is built once, on the first call. The result of the check is discarded,
    // because only the time it takes matters.
    static const QString dummy = hashPassword(QStringLiteral("kelvory-unknown-account"));
    verifyPassword(dummy, password);
}

} // namespace kelvory::server
