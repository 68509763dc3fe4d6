/*
 * Reads, inserts and deletes rows of the attachments table; none of these functions checks rights.
 * addAttachment pairs a one-step file write with recordAttachment and removes the file if the
 * insert throws, so no file is left without a row. The staged upload path calls recordAttachment
 * directly.
 */
#include "attachments/attachment_store.h"

#include "attachments/attachment_files.h"
#include "storage/database.h"

#include <QDateTime>

namespace kelvory::server {

std::optional<StoredAttachment> findAttachment(const Database &db, qint64 attachmentId)
{
    QSqlQuery row
        = db.run(QStringLiteral("SELECT todo_id, name, content_type, stored_name FROM attachments WHERE id = ?"),
            { attachmentId });
    if (!row.next())
        return std::nullopt;
    // The fields follow the order of the SELECT columns.
    return StoredAttachment { row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toString(),
        row.value(3).toString() };
}

qint64 addAttachment(
    const Database &db, qint64 taskId, const QString &name, const QString &contentType, const QByteArray &bytes)
{
    const QString storedName = storeAttachmentFile(db, bytes);
    // The catch covers any exception and rethrows it after removing the file.
    try {
        return recordAttachment(db, taskId, name, contentType, bytes.size(), storedName);
    } catch (...) {
        removeAttachmentFiles(db, { storedName });
        throw;
    }
}

qint64 recordAttachment(const Database &db, qint64 taskId, const QString &name, const QString &contentType,
    qint64 sizeBytes, const QString &storedName)
{
    // size_bytes is whatever the caller passes and is not measured from the file.
    return insertedId(db.run(QStringLiteral("INSERT INTO attachments (todo_id, name, content_type, size_bytes, "
                                            "stored_name, created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
        { taskId, nonNullText(name), nonNullText(contentType), sizeBytes, storedName,
            QDateTime::currentMSecsSinceEpoch() }));
}

void deleteAttachment(const Database &db, qint64 attachmentId)
{
    // Only the row is deleted; the caller removes the file after the commit.
    db.run(QStringLiteral("DELETE FROM attachments WHERE id = ?"), { attachmentId });
}

} // namespace kelvory::server
