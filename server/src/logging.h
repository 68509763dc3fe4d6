/*
 * Declares the lcServer logging category so other source files can log through it.
 */
#pragma once

#include <QLoggingCategory>

namespace kelvory::server {

Q_DECLARE_LOGGING_CATEGORY(lcServer)

} // namespace kelvory::server
