#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvory::server {

class Database;

// Attachment files live in the database's attachments folder (by default beside a SQLite file:
// "<database file>-attachments"), each under a random name; the uploaded name is only ever stored as
// data.

// Writes `bytes` to a new file and returns its stored name. Throws std::runtime_error on failure.
QString storeAttachmentFile(const Database &db, const QByteArray &bytes);

// An upload in two steps, so that a crash at any moment leaves no file without its row and no row
// without its file: stageAttachmentFile writes and flushes the bytes to disk under a temporary name
// (before the transaction that records the row) and returns the stored name; publishAttachmentFile
// renames it to that name once the row is committed. Both throw std::runtime_error on failure.
QString stageAttachmentFile(const Database &db, const QByteArray &bytes);
void publishAttachmentFile(const Database &db, const QString &storedName);
// Removes a staged file whose row was not committed.
void discardStagedAttachmentFile(const Database &db, const QString &storedName);

// Puts the folder in order after a crash: a staged file whose row was committed is published; staged
// files older than a few minutes without a row, and stored files without a row, are removed.
void settleAttachmentFiles(const Database &db);

// The path of the stored file `storedName`.
QString attachmentFilePath(const Database &db, const QString &storedName);

// Removes stored files; a file already gone is no failure.
void removeAttachmentFiles(const Database &db, const QStringList &storedNames);

} // namespace kelvory::server
