/*
 * Defines the per-subsystem logging categories declared in the header, each under its own dotted
 * name so it can be filtered on its own.
 */
#include "logging.h"

Q_LOGGING_CATEGORY(lcApi, "kelvory.api")
Q_LOGGING_CATEGORY(lcAuth, "kelvory.auth")
Q_LOGGING_CATEGORY(lcSettings, "kelvory.settings")
Q_LOGGING_CATEGORY(lcStartup, "kelvory.startup")
Q_LOGGING_CATEGORY(lcNotifications, "kelvory.notifications")
Q_LOGGING_CATEGORY(lcWidget, "kelvory.widget")
Q_LOGGING_CATEGORY(lcBackground, "kelvory.background")
