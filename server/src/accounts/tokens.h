#pragma once

#include <QString>

#include <optional>

namespace kelvory::server {

class Database;

// A stored session token, found by the text a client presented.
struct SessionToken
{
    qint64 id = 0;
    qint64 userId = 0;
};

// Creates a session token for `userId`, bound to the client's `app` and `device`, and returns its
// text (256 random bits, URL-safe base64). Only the token's SHA-256 hash is stored. Run it inside a
// write transaction.
QString issueToken(const Database &db, qint64 userId, const QString &app, const QString &device);

// The stored token whose hash matches `token`, if any and if it was used within the last 90 days.
// Its last use is stored at most once a day (skipped while another writer holds the database).
std::optional<SessionToken> findToken(const Database &db, const QString &token);

// Removes the token; later requests with it are refused. Run it inside a write transaction.
void revokeToken(const Database &db, qint64 tokenId);

// Removes every token of `userId`. Run it inside a write transaction.
void revokeAllTokens(const Database &db, qint64 userId);

} // namespace kelvory::server
