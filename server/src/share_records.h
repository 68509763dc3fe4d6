#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace kelvory::server {

class Database;
class LinkKeys;

// The share `shareId` as its owner sees it; `inviteBase` ("http://host:port", or "" when the service
// offers no sign-up page) starts the invite address of a waiting share.
nlohmann::ordered_json shareJson(const Database &db, const LinkKeys &keys, qint64 shareId, const QString &inviteBase);

// The invite address of waiting share `shareId` with row secret `secret`: the sign-up page with
// "?invite=<id>.<signature>".
QString inviteUrl(const LinkKeys &keys, qint64 shareId, const QString &secret, const QString &base);

// Gives the waiting share named by invite token `token` to account `userId` as an invitation and
// returns true; a token that names no waiting share, or is forged, changes nothing. This is the only
// way a waiting share reaches an account: holding its e-mail address is not enough, since the service
// verifies no address. Run it inside a write transaction.
bool claimInvite(const Database &db, const LinkKeys &keys, qint64 userId, const QString &token);

// The public link `linkId` as its owner sees it, its address starting with `base`.
nlohmann::ordered_json publicLinkJson(const Database &db, const LinkKeys &keys, qint64 linkId, const QString &base);

// Whether `key` is the key of link `linkId` in generation `generation` with row secret `secret`
// (earlier generations and deleted rows fail).
bool publicLinkKeyMatches(
    const LinkKeys &keys, qint64 linkId, qint64 generation, const QString &secret, const QString &key);

} // namespace kelvory::server
