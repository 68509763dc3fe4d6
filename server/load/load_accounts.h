#pragma once

#include <QString>

namespace kelvory::server {
class Database;
}

namespace kelvory::load {

// The accounts the load runs over: "load1" ... "loadN", all with this password.
inline const QString loadPassword = QStringLiteral("load-password");
QString loadUsername(int index);

// Creates the accounts with `tasks` open tasks each; an account that exists already is left as it is.
void seedLoadAccounts(server::Database &db, int accounts, int tasks);

} // namespace kelvory::load
