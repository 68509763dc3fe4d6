#pragma once

#include <QStringList>

namespace kelvory::server {

// The statements of the migration step that adds calendar feeds and their events.
QStringList calendarFeedSchema();

} // namespace kelvory::server
