#pragma once

#include <QString>

namespace kelvory::server {

class Database;

inline constexpr char demoEmail[] = "demo@example.com";
inline constexpr char demoUsername[] = "demo";
inline constexpr char demoName[] = "Demo Person";
// The demo account's published password, used when no other is given.
inline constexpr char defaultDemoPassword[] = "kelvory-demo";

// Prepares the demo: creates the demo account, or, when it exists already, gives it `password`
// and keeps it with its session tokens, so running the demo again keeps a signed-in client signed
// in. Returns the account's id. Throws ValidationError on a password shorter than 8 characters.
qint64 seedDemo(Database &db, const QString &password);

} // namespace kelvory::server
