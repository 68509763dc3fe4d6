#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvory::server {

class Database;

// Attachment rows in the database (their files: attachment_files.h). The writes run inside the
// caller's WriteTransaction and check nothing about rights: the routes do that before they call these.

// One stored attachment.
struct StoredAttachment
{
    qint64 taskId = 0;
    QString name;
    QString contentType;
    QString storedName;
};

std::optional<StoredAttachment> findAttachment(const Database &db, qint64 attachmentId);

// Stores `bytes` in the attachments folder beside the database under a random name and records the
// file for task `taskId`. Returns the new id. Throws std::runtime_error when the file cannot be written.
qint64 addAttachment(
    const Database &db, qint64 taskId, const QString &name, const QString &contentType, const QByteArray &bytes);

// Records an attachment of `sizeBytes` whose file is (or will be) stored as `storedName`. Returns the
// new id.
qint64 recordAttachment(const Database &db, qint64 taskId, const QString &name, const QString &contentType,
    qint64 sizeBytes, const QString &storedName);

// Deletes the row of attachment `attachmentId` (its file is removed once the transaction committed).
void deleteAttachment(const Database &db, qint64 attachmentId);

} // namespace kelvory::server
