/*
 * Serves the three attachment endpoints, each wrapped by withCaller so that it runs for the
 * signed-in caller. Upload checks write access and size, then parses the multipart part "file" and
 * stages its bytes on disk. Recording the row and rebuilding the task happen in one write
 * transaction; the file is then published, and the answer is the new attachment as the task
 * listing shows it. Download checks read access and answers with the stored file and a download
 * header. Removal deletes the row in a transaction and removes the file only after the commit.
 */
#include "attachments/attachment_routes.h"

#include "attachments/attachment_files.h"
#include "attachments/attachment_store.h"
#include "attachments/content_disposition.h"
#include "attachments/multipart_upload.h"
#include "attachments/size_label.h"
#include "http/field_errors.h"
#include "http/http_error.h"
#include "storage/database.h"
#include "storage/write_transaction.h"
#include "tasks/access_rights.h"
#include "tasks/task_listing.h"

#include <QMimeDatabase>
#include <QRegularExpression>

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// Room for the multipart framing around the file itself.
constexpr qint64 framingAllowance = 64 * 1024;

// The message names the configured cap through sizeLabel, not the size that was sent.
HttpError tooLarge(qint64 limit)
{
    return HttpError(StatusCode::PayloadTooLarge,
        QStringLiteral("The file is too large. The largest file accepted is %1.").arg(sizeLabel(limit)));
}

// Throws a ValidationError keyed on the form field "file", so the client shows the message against
// that field.
void refuseFile(const QString &message)
{
    FieldErrors errors;
    errors.add(QStringLiteral("file"), message);
    throw ValidationError(std::move(errors));
}

// The sent type when it is a plain media type and says more than "some bytes"; else guessed from
// the name and the bytes.
QString contentTypeOf(const UploadedFile &file, const QString &name)
{
    // Accepts only lowercase type/subtype made of token characters; parameters and spaces are cut
    // off first.
    static const QRegularExpression mediaType(QStringLiteral("^[a-z0-9!#$&^_.+-]+/[a-z0-9!#$&^_.+-]+$"));
    // Example: " Image/PNG; q=1" becomes "image/png", which matches and is kept;
    // "application/octet-stream" or an empty header falls through to the guess.
    const QString sent = QString::fromLatin1(file.contentType.split(';').first()).trimmed().toLower();
    if (mediaType.match(sent).hasMatch() && sent != QLatin1String("application/octet-stream"))
        return sent;
    // QMimeDatabase weighs the cleaned name's extension and the content of the bytes.
    return QMimeDatabase().mimeTypeForFileNameAndData(name, file.bytes).name();
}

StoredAttachment existingAttachment(const Database &db, qint64 attachmentId)
{
    std::optional<StoredAttachment> attachment = findAttachment(db, attachmentId);
    if (!attachment)
        throw HttpError(StatusCode::NotFound, QStringLiteral("Not found."));
    return std::move(*attachment);
}

QHttpServerResponse upload(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // ids.at(0) is the task id taken from the route's <id>.
    const qint64 taskId = request.ids.at(0);
    const qint64 limit = context.options.attachmentLimit;
    // Checked before any parsing or disk write, so a caller without rights costs no work; it is
    // checked again inside the transaction.
    requireTaskAccess(context.db, caller.userId, taskId, Access::Write);
    // The raw body may exceed the limit by the 64 KiB framing allowance; the file part itself is
    // later held to the exact limit.
    if (request.http.body().size() > limit + framingAllowance)
        throw tooLarge(limit);
    const std::optional<UploadedFile> file = multipartFile(request.http, "file");
    if (!file)
        refuseFile(QStringLiteral("No file was submitted."));
    if (file->bytes.isEmpty())
        refuseFile(QStringLiteral("The submitted file is empty."));
    if (file->bytes.size() > limit)
        throw tooLarge(limit);
    const QString name = cleanFileName(file->fileName);

    // The file reaches the disk before the row is committed, and its final name only after.
    const QString storedName = stageAttachmentFile(context.db, file->bytes);
    qint64 attachmentId = 0;
    std::optional<Json> task;
    // Any failure before the commit, whether a lost right or a database error, removes the staged
    // file before rethrowing, so no file is left without its row.
    try {
        WriteTransaction transaction(context.db);
        // Rechecked inside the transaction, so access revoked after the first check is seen before
        // the write.
        requireTaskAccess(context.db, caller.userId, taskId, Access::Write);
        attachmentId
            = recordAttachment(context.db, taskId, name, contentTypeOf(*file, name), file->bytes.size(), storedName);
        // Built within the same transaction, so the answer reflects the row just written.
        task = taskRecord(
            context.db, TaskSelection { caller.userId, std::nullopt, taskId, context.clock() }, context.publicUrl);
        transaction.commit();
    } catch (...) {
        discardStagedAttachmentFile(context.db, storedName);
        throw;
    }
    // Runs after the commit; if it throws, the row exists and the .part file remains for
    // settleAttachmentFiles to publish.
    publishAttachmentFile(context.db, storedName);
    // The caller may write to the task, so they see it and the attachment they added.
    for (const Json &attachment : task ? task->at("attachments") : Json::array()) {
        // Finds the new attachment in the task's listing by id; a missing task or entry falls
        // through to the 500 below.
        if (attachment.at("id") == attachmentId)
            return jsonAnswer(attachment, StatusCode::Created);
    }
    throw HttpError(StatusCode::InternalServerError, QStringLiteral("Internal server error."));
}

RouteAnswer download(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const StoredAttachment attachment = existingAttachment(context.db, request.ids.at(0));
    requireTaskAccess(context.db, caller.userId, attachment.taskId, Access::Read);
    // The stored content type is sent as is, and nosniff tells browsers not to override it.
    return FileAnswer { attachmentFilePath(context.db, attachment.storedName), attachment.contentType.toLatin1(),
        { { QByteArrayLiteral("Content-Disposition"), attachmentDisposition(attachment.name) },
            { QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff") } } };
}

QHttpServerResponse removeAttachment(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // The lookup, the rights check and the delete share one transaction, so the row that was
    // checked is the row deleted.
    WriteTransaction transaction(context.db);
    const StoredAttachment attachment = existingAttachment(context.db, request.ids.at(0));
    requireTaskAccess(context.db, caller.userId, attachment.taskId, Access::Write);
    deleteAttachment(context.db, request.ids.at(0));
    transaction.commit();
    // The file goes only after the commit; a rollback keeps both the row and the file.
    removeAttachmentFiles(context.db, { attachment.storedName });
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

void addAttachmentRoutes(Router &router, TaskDataContextPtr context)
{
    // The fourth argument is the same attachmentLimit plus framingAllowance that upload compares
    // the body against.
    router.add(Method::Post, QStringLiteral("/api/todos/<id>/attachments/"), withCaller(context, upload),
        context->options.attachmentLimit + framingAllowance);
    router.add(Method::Get, QStringLiteral("/api/attachments/<id>/download/"), withCaller(context, download));
    router.add(Method::Delete, QStringLiteral("/api/attachments/<id>/"), withCaller(context, removeAttachment));
}

} // namespace kelvory::server
