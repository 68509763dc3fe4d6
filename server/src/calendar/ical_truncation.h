#pragma once

#include <QByteArray>

namespace kelvory::server {

// iCalendar text cut short (a download that stopped, a file missing its last lines) made whole
// again: when a component is left open at the end, everything after the last component that closed
// inside a VCALENDAR is dropped and the VCALENDAR closed, so each complete event survives and only
// the broken one is lost. Complete text comes back unchanged.
QByteArray closeTruncatedCalendar(const QByteArray &text);

} // namespace kelvory::server
