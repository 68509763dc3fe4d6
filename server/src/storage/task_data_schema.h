#pragma once

#include <QStringList>

namespace kelvory::server {

// The statements of the migration step that adds groups, tasks, reminders, attachments, shares and
// public links.
QStringList taskDataSchema();

// The statements of the migration step that makes share and public link ids never come back (AUTOINCREMENT)
// and gives each row a random secret that its signed address carries, so no address outlives its row.
// Addresses handed out before this step stop working.
QStringList shareSecretsSchema();

} // namespace kelvory::server
