#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace kelvory::server {

class Database;
class LinkKeys;

// The share `shareId` as its owner sees it; `inviteBase` ("http://host:port", or "" when the service
// offers no sign-up page) starts the invite address of a waiting share.
nlohmann::ordered_json shareJson(const Database &db, const LinkKeys &keys, qint64 shareId, const QString &inviteBase);

// The invite address of waiting share `shareId`: the sign-up page with "?invite=<id>.<signature>".
QString inviteUrl(const LinkKeys &keys, qint64 shareId, const QString &base);

// Gives waiting shares to the accounts that now hold their e-mail addresses (as invitations).
// Run it inside a write transaction.
void claimWaitingShares(const Database &db);

// Gives the waiting share named by invite token `token` to account `userId` as an invitation;
// a token that names no waiting share, or is forged, changes nothing. Run it inside a write transaction.
void claimInvite(const Database &db, const LinkKeys &keys, qint64 userId, const QString &token);

// The public link `linkId` as its owner sees it, its address starting with `base`.
nlohmann::ordered_json publicLinkJson(const Database &db, const LinkKeys &keys, qint64 linkId, const QString &base);

// Whether `key` is the key of link `linkId` in generation `generation` (earlier generations fail).
bool publicLinkKeyMatches(const LinkKeys &keys, qint64 linkId, qint64 generation, const QString &key);

} // namespace kelvory::server
