#pragma once

#include <QDate>

namespace kelvory::server {

class Database;

// The demo person's own groups (Work with Clients below it, Personal, Shopping) and about two dozen
// tasks dated from the day before `today` to a week after it, with due times, estimates,
// priorities, reminders, notes, one attachment and one task that completes itself. Runs inside the
// caller's WriteTransaction.
void addDemoTasks(const Database &db, qint64 demoId, QDate today);

} // namespace kelvory::server
