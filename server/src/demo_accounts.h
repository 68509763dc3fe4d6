#pragma once

#include <QString>
#include <QStringList>

namespace kelvory::server {

class Database;

// The account with this user name, created with the given details and `password` when missing.
// An existing account is left as it is. Returns its id.
qint64 demoAccount(
    Database &db, const QString &email, const QString &username, const QString &name, const QString &password);

// Empties an account for a fresh demo: everything it owns or was given (groups, tasks, reminders,
// attachments, shares, links, calendar feeds) goes; the account, its profile and its session
// tokens stay. The account's row is taken out and put back unchanged in the same transaction, so
// the schema's cascades remove whatever hangs on it. Runs inside the caller's WriteTransaction and
// returns the stored names of the attachment files to remove once it has committed.
QStringList emptyAccount(const Database &db, qint64 userId);

} // namespace kelvory::server
