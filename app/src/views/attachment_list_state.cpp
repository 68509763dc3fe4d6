#include "views/attachment_list_state.h"

#include "providers/attachment_limit.h"
#include "providers/failure_message.h"
#include "providers/todo_provider.h"
#include "views/saved_copy.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace {

// The file's bytes, or a failure that names what went wrong; a file over the limit is refused
// before it is read.
QByteArray readForUpload(const QString &path, std::optional<qint64> limit)
{
    QFile file(path);
    // The size is checked before opening, so an oversized file is never read into memory; with no
    // limit (nullopt) any size is read.
    if (limit && QFileInfo(path).size() > *limit)
        throw std::runtime_error(fileTooLargeMessage(*limit).toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

} // namespace

// writableLocation can return an empty string; doSave then reports that there is no folder to save
// into.
AttachmentListState::AttachmentListState(QObject *parent)
    : QObject(parent), m_folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
}

void AttachmentListState::setTodos(TodoProvider *todos)
{
    if (m_todos == todos)
        return;
    m_todos = todos;
    Q_EMIT todosChanged();
}

void AttachmentListState::setTodoId(qint64 id)
{
    if (m_todoId == id)
        return;
    m_todoId = id;
    Q_EMIT todoIdChanged();
}

void AttachmentListState::setFolder(const QString &folder)
{
    if (m_folder == folder)
        return;
    m_folder = folder;
    Q_EMIT folderChanged();
}

void AttachmentListState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

// Emits even when nothing changed. savedFile defaults to empty, so every call that leaves it out
// clears the link to the last copy.
void AttachmentListState::setMessages(const QString &error, const QString &notice, const QUrl &savedFile)
{
    m_error = error;
    m_notice = notice;
    m_savedFile = savedFile;
    Q_EMIT messagesChanged();
}

void AttachmentListState::attach(const QList<QUrl> &files)
{
    // Only local files are kept, so a remote URL in a drop is dropped silently; if no file is
    // left, nothing starts.
    QList<QUrl> local;
    for (const QUrl &file : files) {
        if (file.isLocalFile())
            local.append(file);
    }
    if (m_busy || !m_todos || local.isEmpty())
        return;
    doAttach(std::move(local));
}

QCoro::Task<> AttachmentListState::doAttach(QList<QUrl> files)
{
    QPointer<AttachmentListState> self(this);
    QPointer<TodoProvider> todos = m_todos;
    const qint64 todoId = m_todoId;
    setBusy(true);
    setMessages({}, {});
    QStringList attached;
    std::exception_ptr failure;
    try {
        // The limit is asked for once and applies to the whole batch.
        const std::optional<qint64> limit = co_await todos->attachmentLimit();
        for (const QUrl &file : files) {
            const QString path = file.toLocalFile();
            // A throw here ends the loop, and files already sent stay attached. For example, with
            // a.txt, b.bin and c.txt where b.bin is too large, a.txt is attached, c.txt is not
            // tried, and both the notice and the error are shown.
            QByteArray bytes = readForUpload(path, limit);
            // If the provider has gone between files, the loop stops without reporting an error.
            if (!todos)
                break;
            co_await todos->attach(todoId, QFileInfo(path).fileName(), std::move(bytes));
            attached.append(QFileInfo(path).fileName());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Built from file names only, e.g. "a.pdf, b.png attached."
    const QString notice = attached.isEmpty() ? QString() : attached.join(QStringLiteral(", ")) + QStringLiteral(" attached.");
    setMessages(failure ? failureMessage(failure) : QString(), notice);
    setBusy(false);
}

void AttachmentListState::save(const Attachment &attachment)
{
    if (m_busy || !m_todos)
        return;
    doSave(attachment);
}

QCoro::Task<> AttachmentListState::doSave(Attachment attachment)
{
    QPointer<AttachmentListState> self(this);
    setBusy(true);
    setMessages({}, {});
    const QString folder = m_folder;
    QString path;
    std::exception_ptr failure;
    try {
        // Before the download completes, the state holds no copy of the folder check; an empty
        // folder is reported through the same failure path as a download error.
        const QByteArray bytes = co_await m_todos->downloadAttachment(attachment);
        if (folder.isEmpty())
            throw std::runtime_error("There is no documents folder to save into.");
        // saveCopy returns the path it wrote; that path is shown in the notice and offered as
        // savedFile for opening.
        path = saveCopy(folder, attachment.name(), bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        setMessages(failureMessage(failure), {});
    else
        setMessages({}, QStringLiteral("Saved to ") + path, QUrl::fromLocalFile(path));
    setBusy(false);
}

void AttachmentListState::remove(const Attachment &attachment)
{
    if (m_busy || !m_todos)
        return;
    doRemove(attachment);
}

QCoro::Task<> AttachmentListState::doRemove(Attachment attachment)
{
    QPointer<AttachmentListState> self(this);
    // Unlike attach and save, removal does not clear the messages when it starts.
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await m_todos->removeAttachment(attachment.id());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // On failure only the error changes and the earlier notice and saved file are kept; on success
    // the messages are left unchanged.
    if (failure)
        setMessages(failureMessage(failure), m_notice, m_savedFile);
    setBusy(false);
}
