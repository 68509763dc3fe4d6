#pragma once

#include <QString>

namespace kelvory::server {

// A file size for people: "512 B", "12 KB", "1.4 MB", "2.1 GB" (units of 1024).
QString sizeLabel(qint64 bytes);

} // namespace kelvory::server
