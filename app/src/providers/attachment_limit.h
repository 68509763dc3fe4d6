#pragma once

#include <QString>

// The service's words for a file over its limit, so a file that is too large is refused before
// it travels with the text the service itself would answer.
QString fileTooLargeMessage(qint64 limitBytes);

// A byte count as the service labels sizes: "512 B", "14 KB", "2.5 MB", "1.2 GB".
QString sizeLabel(qint64 bytes);
