#pragma once

#include <QString>

namespace kelvory::server {

class Database;

// The account with this user name, created with the given details and `password` when missing.
// An existing account is left as it is. Returns its id.
qint64 demoAccount(
    Database &db, const QString &email, const QString &username, const QString &name, const QString &password);

} // namespace kelvory::server
