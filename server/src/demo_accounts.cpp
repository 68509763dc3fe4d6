/*
 * Matches on the user name alone, so a found account is reused even when its e-mail or name
 * differs from the arguments.
 */
#include "demo_accounts.h"

#include "accounts.h"
#include "database.h"
#include "users.h"

namespace kelvory::server {

qint64 demoAccount(
    Database &db, const QString &email, const QString &username, const QString &name, const QString &password)
{
    if (const std::optional<UserRecord> existing = findUserByUsername(db, username))
        return existing->id;
    return createUser(db, email, username, name, password);
}

} // namespace kelvory::server
