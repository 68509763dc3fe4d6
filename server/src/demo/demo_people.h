#pragma once

#include <QDate>

namespace kelvory::server {

class Database;

// Two more people of the demo: Sam, who shares the group "Team offsite" with the demo person with
// the right to edit (accepted), and Alex, who has invited them to the group "Book club" (not yet
// answered). Runs inside the caller's WriteTransaction.
void addDemoSharing(const Database &db, qint64 demoId, qint64 samId, qint64 alexId, QDate today);

} // namespace kelvory::server
