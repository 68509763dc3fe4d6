#pragma once

#include <QString>

namespace kelvory::server {

class Database;

inline constexpr char demoEmail[] = "demo@example.com";
inline constexpr char demoUsername[] = "demo";
inline constexpr char demoName[] = "Demo Person";
// The demo account's published password, used when no other is given.
inline constexpr char defaultDemoPassword[] = "kelvory-demo";

// Two more people who share with the demo person; created with the demo password.
inline constexpr char demoSharerEmail[] = "sam@example.com";
inline constexpr char demoSharerUsername[] = "sam";
inline constexpr char demoInviterEmail[] = "alex@example.com";
inline constexpr char demoInviterUsername[] = "alex";

// Prepares the demo: creates the demo account, or, when it exists already, gives it `password`
// and keeps it with its session tokens, so running the demo again keeps a signed-in client signed
// in. Then fills it afresh, relative to today: groups and tasks, a calendar feed, a group shared
// by Sam and an open invitation from Alex (whatever the three accounts held before is replaced).
// A demo account is known by its user name and its e-mail address together. Returns the demo
// account's id. Throws ValidationError on a password shorter than 8 characters and
// DemoAccountConflict, changing nothing, when a demo user name or address is another account's.
qint64 seedDemo(Database &db, const QString &password);

} // namespace kelvory::server
