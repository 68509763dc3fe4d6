#pragma once

#include <QByteArray>
#include <QString>

namespace kelvory::server {

// The Content-Disposition header of a download: `attachment; filename="<ASCII stand-in>";
// filename*=UTF-8''<percent-encoded name>` (RFC 6266), safe for any name.
QByteArray attachmentDisposition(const QString &fileName);

// The name to keep for an uploaded file: its last path component without control characters,
// trimmed and at most 255 characters; "file" when nothing is left.
QString cleanFileName(const QString &uploadedName);

} // namespace kelvory::server
