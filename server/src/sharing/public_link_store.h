#pragma once

#include "sharing/public_page_html.h"
#include "sharing/shared_item.h"
#include "tasks/auto_complete.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelvory::server {

class Database;
class LinkKeys;

// Public links in the database. The writes run inside the caller's WriteTransaction and check no
// rights: the routes do that first.

// A stored link: what it shows and what its address is signed with.
struct StoredLink
{
    qint64 generation = 0;
    SharedItem item;
    bool showCompleted = false;
    QString secret;
};

std::optional<StoredLink> findLink(const Database &db, qint64 linkId);
// The links of `item` (at most one).
QList<qint64> linksOf(const Database &db, const SharedItem &item);
// A new link of `ownerId` on `item`, with a fresh row secret. Returns its id.
qint64 createLink(const Database &db, qint64 ownerId, const SharedItem &item);
// A new address: the generation and the row secret move on, so the old signature no longer matches;
// the view count starts again.
void rotateLink(const Database &db, qint64 linkId);
void setLinkShowsCompleted(const Database &db, qint64 linkId, bool showCompleted);
void deleteLink(const Database &db, qint64 linkId);
// Counts a view of the link, if it still exists in generation `generation`.
void countLinkView(const Database &db, qint64 linkId, qint64 generation);

// What the link shows at the moment of `clock`.
PublicPage publicPage(const Database &db, const WallClock &clock, const StoredLink &link);

// The public link `linkId` as its owner sees it, its address starting with `base`.
nlohmann::ordered_json publicLinkJson(const Database &db, const LinkKeys &keys, qint64 linkId, const QString &base);

// Whether `key` is the key of `link` (`linkId`): one signed for an earlier generation or another row
// secret fails.
bool publicLinkKeyMatches(const LinkKeys &keys, qint64 linkId, const StoredLink &link, const QString &key);

} // namespace kelvory::server
