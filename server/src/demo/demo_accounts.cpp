/*
 * Finds the demo account by user name and e-mail. It returns its id only when both lookups name
 * the same account, and throws DemoAccountConflict when only one matches or they differ.
 */
#include "demo/demo_accounts.h"

#include "accounts/users.h"

namespace kelvory::server {

std::optional<qint64> findDemoAccount(const Database &db, const QString &email, const QString &username)
{
    const std::optional<UserRecord> byName = findUserByUsername(db, username);
    const std::optional<UserRecord> byEmail = findUserByLogin(db, email);
    if (!byName && !byEmail)
        return std::nullopt;
    // Example: both find id 7, giving 7; the name finds 7 but the address finds 9 or nothing,
    // which is a conflict.
    if (byName && byEmail && byName->id == byEmail->id)
        return byName->id;
    const QString taken
        = byName ? QStringLiteral("the user name \"%1\"").arg(username) : QStringLiteral("the address %1").arg(email);
    throw DemoAccountConflict(
        (taken + QStringLiteral(" belongs to an account that is not a demo account; nothing was changed"))
            .toStdString());
}

} // namespace kelvory::server
