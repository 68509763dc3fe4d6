/*
 * Defines the lcServer logging category under the name "kelvory.server".
 */
#include "logging.h"

namespace kelvory::server {

Q_LOGGING_CATEGORY(lcServer, "kelvory.server")

} // namespace kelvory::server
