#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvory::server {

class Database;

// Attachment files live in a folder beside the database ("<database file>-attachments"), each
// under a random name; the uploaded name is only ever stored as data.

// Writes `bytes` to a new file and returns its stored name. Throws std::runtime_error on failure.
QString storeAttachmentFile(const Database &db, const QByteArray &bytes);

// The path of the stored file `storedName`.
QString attachmentFilePath(const Database &db, const QString &storedName);

// Removes stored files; a file already gone is no failure.
void removeAttachmentFiles(const Database &db, const QStringList &storedNames);

} // namespace kelvory::server
