/*
 * Defines the server's two logging categories declared in logging.h.
 */
#include "http/logging.h"

namespace kelvory::server {

Q_LOGGING_CATEGORY(lcServer, "kelvory.server")
Q_LOGGING_CATEGORY(lcAccess, "kelvory.access")

} // namespace kelvory::server
