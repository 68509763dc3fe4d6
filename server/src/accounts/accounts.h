#pragma once

#include "accounts/users.h"

#include <QString>

namespace kelvory::server {

class Database;

// The two halves of createUser, for callers that hash the password elsewhere (a worker thread):
// checkNewUser checks every value (throws ValidationError) and gives the record without its hash;
// storeNewUser checks again under the write lock and inserts the record with its hash set.
UserRecord checkNewUser(
    const Database &db, const QString &email, const QString &username, const QString &name, const QString &password);
qint64 storeNewUser(const Database &db, const UserRecord &user);

// Creates an account and returns its id. E-mail address and user name are trimmed; every value is
// checked as on the sign-up page. Throws ValidationError (field messages) on an invalid or taken
// e-mail address or user name or a password shorter than 8 characters.
qint64 createUser(
    Database &db, const QString &email, const QString &username, const QString &name, const QString &password);

// Replaces the password of an existing account; its session tokens stay valid. Throws
// ValidationError on a password shorter than 8 characters.
void resetPassword(Database &db, qint64 userId, const QString &password);

} // namespace kelvory::server
