#pragma once

#include <QHttpServerRequest>
#include <QString>

#include <optional>

namespace kelvory::server {

class BodyReader;
class Database;

// The group or task that shares and public links name; a group wins when both are given.
struct SharedItem
{
    bool isGroup = false;
    qint64 id = 0;

    // The column of the shares and public_links tables that names the item.
    QString column() const { return QLatin1String(isGroup ? "category_id" : "todo_id"); }
};

// The item of "?category=ID" or "?todo=ID". Throws HttpError 400 when neither is given.
SharedItem itemFromQuery(const QHttpServerRequest &request);

// The item of a body's "category" or "todo" key. Throws ValidationError when neither is given.
SharedItem itemFromBody(BodyReader &body);

// Refuses unless `userId` owns the item: 404 without any right on it, 403 with a shared right.
void requireItemOwner(const Database &db, qint64 userId, const SharedItem &item);

// The item a share or link names, once `userId` is known to own it: 404 when there is no such share
// or link (`item` is empty), else the refusals of requireItemOwner.
SharedItem requireOwnedItem(const Database &db, qint64 userId, const std::optional<SharedItem> &item);

} // namespace kelvory::server
