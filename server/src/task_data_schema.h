#pragma once

#include <QStringList>

namespace kelvory::server {

// The statements of the migration step that adds groups, tasks, reminders, attachments, shares and
// public links.
QStringList taskDataSchema();

} // namespace kelvory::server
