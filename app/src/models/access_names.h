#pragma once

#include <QString>

// The service's names for what a person may do with a task or group, shared by every record
// read so each is one string in memory.
inline const QString ownerAccess = QStringLiteral("owner");
inline const QString writeAccess = QStringLiteral("write");
