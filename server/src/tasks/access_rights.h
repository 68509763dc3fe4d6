#pragma once

#include <QString>

namespace kelvory::server {

class Database;

// A person's right on a task or group, weakest first.
enum class Access { None, Read, Write, Owner };

// "owner", "write" or "read" as the answers carry it (None gives "").
QString accessText(Access access);

// The right of `userId` on group `groupId`: owner of the group, else the strongest accepted share on
// the group or on any group above it. A group that does not exist gives None.
Access groupAccess(const Database &db, qint64 userId, qint64 groupId);

// The right of `userId` on task `taskId`: owner of the task, else the strongest accepted share on
// the task, its group or any group above that. A task that does not exist gives None.
Access taskAccess(const Database &db, qint64 userId, qint64 taskId);

// Refusals for a route: None answers 404 (the item stays unknown), a weaker right than `needed` 403.
void requireGroupAccess(const Database &db, qint64 userId, qint64 groupId, Access needed);
void requireTaskAccess(const Database &db, qint64 userId, qint64 taskId, Access needed);

// The owner of group `groupId`, where `userId` wants to put a task or a sub-group. Refuses with a
// message on `field` (400) when the person cannot see the group, and 403 when they may only read it.
qint64 writableGroupOwner(const Database &db, qint64 userId, qint64 groupId, const QString &field);

// Common table expressions ending in "group_rights (id, rank)": one row per group that the person
// may see, with their strongest right (1 read, 2 write, 3 owner). They read the person's id from an
// earlier expression "me (uid)" of the same WITH RECURSIVE clause and bind nothing themselves.
QString groupRightsCte();

// Follows groupRightsCte(): "exposed_groups (id)", the seen groups that have a share or a public link
// on them or on a group above them.
QString exposedGroupsCte();

} // namespace kelvory::server
