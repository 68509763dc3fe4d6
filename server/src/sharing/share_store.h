#pragma once

#include "sharing/shared_item.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelvory::server {

class Database;
class LinkKeys;

// Shares and invitations in the database. The writes run inside the caller's WriteTransaction and
// check no rights: the routes do that before they call these.

// Shares `item` of `ownerId` with the person at `email` with `access` "read" or "write". An address
// of an existing account gives an invitation (status "invited"), any other a waiting share that
// reaches an account only through its invite address (see claimInvite). Returns the share's id.
qint64 shareItem(
    const Database &db, qint64 ownerId, const SharedItem &item, const QString &email, const QString &access);
qint64 shareGroup(const Database &db, qint64 ownerId, qint64 groupId, const QString &email, const QString &access);
qint64 shareTask(const Database &db, qint64 ownerId, qint64 taskId, const QString &email, const QString &access);

// One share of an item, as its list needs it.
struct ShareRow
{
    qint64 id = 0;
    qint64 userId = 0; // 0 while waiting for an account
    bool accepted = false;
};

// The shares of `item`, oldest first.
QList<ShareRow> sharesOf(const Database &db, const SharedItem &item);
// Whether `item` is shared with the address whose key (see emailKey) is `addressKey`.
bool isSharedWith(const Database &db, const SharedItem &item, const QString &addressKey);
// The item of share `shareId`; nothing when there is no such share.
std::optional<SharedItem> sharedItemOf(const Database &db, qint64 shareId);
void setShareAccess(const Database &db, qint64 shareId, const QString &access);
void deleteShare(const Database &db, qint64 shareId);

// The invitations waiting for `userId`'s answer, oldest first, as the answers carry them.
nlohmann::ordered_json invitationList(const Database &db, qint64 userId);
// Accepts or declines the invitation `shareId` addressed to `userId`; false when there is no such
// pending invitation for that person.
bool acceptInvitation(const Database &db, qint64 userId, qint64 shareId);
bool declineInvitation(const Database &db, qint64 userId, qint64 shareId);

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

} // namespace kelvory::server
