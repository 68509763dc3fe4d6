#pragma once

#include <QtGlobal>

namespace kelvory::server {

class Database;

// The demo person's calendar feed, imported from the iCalendar file built into the program
// (server/demo/demo-calendar.ics: weekly meetings and an all-day event every Friday, so that
// every week has some). Runs inside the caller's WriteTransaction.
void addDemoCalendar(const Database &db, qint64 demoId);

} // namespace kelvory::server
