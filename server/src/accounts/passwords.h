#pragma once

#include <QString>

namespace kelvory::server {

// Argon2id hash of `password` in libsodium's self-describing text form (salt and limits included),
// with the interactive limits.
QString hashPassword(const QString &password);

// True when `password` matches `storedHash`. A malformed stored hash never matches.
bool verifyPassword(const QString &storedHash, const QString &password);

// Verifies `password` against a fixed hash of the same cost, so a sign-in with an unknown login
// takes as long as one with a wrong password.
void verifyAgainstDummyHash(const QString &password);

} // namespace kelvory::server
