#pragma once

#include <QLoggingCategory>

namespace kelvory::server {

Q_DECLARE_LOGGING_CATEGORY(lcServer)
// One line per answered request: method, route pattern, status, duration.
Q_DECLARE_LOGGING_CATEGORY(lcAccess)

} // namespace kelvory::server
