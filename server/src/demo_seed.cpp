#include "demo_seed.h"

#include "accounts.h"
#include "users.h"

namespace kelvory::server {

qint64 seedDemo(Database &db, const QString &password)
{
    if (const std::optional<UserRecord> existing = findUserByUsername(db, QString::fromLatin1(demoUsername))) {
        resetPassword(db, existing->id, password);
        return existing->id;
    }
    return createUser(
        db, QString::fromLatin1(demoEmail), QString::fromLatin1(demoUsername), QString::fromLatin1(demoName), password);
}

} // namespace kelvory::server
