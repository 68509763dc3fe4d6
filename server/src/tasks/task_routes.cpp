/*
 * Registers the task routes and answers list, read, create, change and delete. Each write runs in
 * one WriteTransaction: it checks the caller's rights, stores the change through the task store,
 * then reads the task back through visibleTask() before commit(), so a change that would leave the
 * caller unable to see the task throws while still uncommitted. Listing is deferred to a reader
 * thread that uses its own per-thread connection and a read snapshot. Attachment files of a
 * deleted task are removed only after the commit.
 */
#include "tasks/task_routes.h"

#include "accounts/authentication.h"
#include "attachments/attachment_files.h"
#include "http/body_reader.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/kept_buffer.h"
#include "http/query_ids.h"
#include "http/worker_pool.h"
#include "sharing/share_sightings.h"
#include "storage/database.h"
#include "storage/read_transaction.h"
#include "storage/thread_database.h"
#include "storage/write_transaction.h"
#include "tasks/access_rights.h"
#include "tasks/task_data_context.h"
#include "tasks/task_fields.h"
#include "tasks/task_listing.h"
#include "tasks/task_store.h"

namespace kelvory::server {

namespace {

using Json = nlohmann::ordered_json;

// A due time means nothing without a due date; refused on the task as it would be stored.
void requireDateForTime(const Database &db, qint64 taskId)
{
    // Checks the stored row, so it sees the result of merging sent keys with old ones; a PATCH
    // that clears due_date while an earlier due_time stays is refused too.
    if (!hasTimeWithoutDate(db, taskId))
        return;
    FieldErrors errors;
    errors.add(QStringLiteral("due_time"), QStringLiteral("A due time needs a due date."));
    throw ValidationError(std::move(errors));
}

// The task as `userId` sees it now; refuses when the change just made took it out of their sight.
Json visibleTask(const TaskDataContext &context, qint64 userId, qint64 taskId)
{
    // Only the task id is given, so the answer does not depend on a group filter; the same clock
    // value makes a self-completing task read as it would in a list.
    std::optional<Json> task
        = taskRecord(context.db, TaskSelection { userId, std::nullopt, taskId, context.clock() }, context.publicUrl);
    // The error is reported under "category" because moving the task to another group is the
    // change that can take it out of sight.
    if (!task) {
        FieldErrors errors;
        errors.add(QStringLiteral("category"), QStringLiteral("You would lose access to this task."));
        throw ValidationError(std::move(errors));
    }
    return std::move(*task);
}

// Lists can be long: they are read and serialised on a reader thread with its own connection, so
// the server's thread goes on answering others meanwhile. The text is written into the thread's kept
// buffer; only the (compressed) body leaves it.
RouteAnswer listTasks(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    // Absent means every task the caller may see.
    const std::optional<qint64> groupId = queryId(request.http, QStringLiteral("category"));
    // Sightings are only noted in memory here; Upkeep stores them later in its own write
    // transaction.
    context.sightings.note(caller.userId, context.options.now().toMSecsSinceEpoch());
    // The clock is taken on the server thread, so the answer is for the moment of the request, not
    // for when a reader runs it.
    const TaskSelection selection { caller.userId, groupId, std::nullopt, context.clock() };
    const PollRequest poll = PollRequest::of(request.http);
    // `context` is captured by reference and must outlive the deferred answer; `selection` and
    // `poll` are copied because the request is gone by then.
    return RouteAnswer::later([&context, selection, poll](AnswerSink sink) {
        context.readers.run(
            [address = context.db.address(), selection, poll, baseUrl = context.publicUrl] {
                return answerOrRefusal(
                    [&] {
                        // Opened once per reader thread and address, then reused by later lists on
                        // that thread.
                        const Database &db = threadDatabase(address);
                        // One snapshot keeps the group check and both list statements on the same
                        // state of the data.
                        const ReadTransaction snapshot(db);
                        // A group filter is checked here, inside the snapshot; without one, the
                        // list statements alone limit the rows to what the caller may see.
                        if (selection.groupId)
                            requireGroupAccess(db, selection.userId, *selection.groupId, Access::Read);
                        KeptBuffer text;
                        writeTaskList(db, selection, baseUrl, text.text());
                        // The view points into the kept buffer, which stays alive until
                        // pollAnswer() has finished with it.
                        return pollAnswer(poll, std::string_view(text.text()));
                    },
                    QStringLiteral("GET /api/todos/"));
            },
            sink);
    });
}

QHttpServerResponse readTask(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 taskId = request.ids.at(0);
    const ReadTransaction snapshot(context.db);
    // Refuses tasks the caller cannot read before anything is built.
    requireTaskAccess(context.db, caller.userId, taskId, Access::Read);
    return jsonAnswer(visibleTask(context, caller.userId, taskId));
}

QHttpServerResponse createTaskRoute(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    BodyReader body(request.http);
    const TaskChanges changes = readTaskChanges(body, true);
    WriteTransaction transaction(context.db);
    // A task in a group belongs to the group's owner, whoever adds it.
    qint64 ownerId = caller.userId;
    // `group` is an optional of an optional: not sent, or sent as null, both mean no group here.
    const std::optional<qint64> groupId = changes.group.value_or(std::nullopt);
    if (groupId)
        ownerId = writableGroupOwner(context.db, caller.userId, *groupId, QStringLiteral("category"));
    // Keys not sent take their defaults: empty notes, priority 2, no dates or estimate, not
    // self-completing, open.
    const TaskFields fields { *changes.title, changes.notes.value_or(QString()), groupId, changes.priority.value_or(2),
        changes.dueDate.value_or(std::nullopt), changes.dueTime.value_or(std::nullopt),
        changes.estimatedMinutes.value_or(std::nullopt), changes.autoComplete.value_or(false),
        changes.completed.value_or(false) };
    // The task may belong to the group's owner rather than the caller, which is why it is read
    // back as the caller sees it.
    const qint64 taskId = createTask(context.db, ownerId, fields);
    requireDateForTime(context.db, taskId);
    // An empty list is passed when no reminders were sent, so a new task starts with none.
    replaceReminders(context.db, taskId, changes.reminderTimes.value_or(QList<QDateTime>()));
    const Json task = visibleTask(context, caller.userId, taskId);
    // Commit comes only after every check has passed; any throw above leaves the insert
    // uncommitted.
    transaction.commit();
    return jsonAnswer(task, StatusCode::Created);
}

QHttpServerResponse changeTask(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 taskId = request.ids.at(0);
    BodyReader body(request.http);
    WriteTransaction transaction(context.db);
    // Rights are checked before the body is parsed, so a caller without write access is refused
    // before any field error is reported.
    requireTaskAccess(context.db, caller.userId, taskId, Access::Write);
    const TaskChanges changes = readTaskChanges(body, false);

    std::optional<qint64> newOwner;
    // Only a move into a group can change the owner; moving out of every group (null) keeps the
    // current owner.
    if (changes.group && *changes.group) {
        newOwner = writableGroupOwner(context.db, caller.userId, **changes.group, QStringLiteral("category"));
        // The task follows the group's owner; only its owner may hand it to someone else.
        if (*newOwner != taskOwner(context.db, taskId))
            requireTaskAccess(context.db, caller.userId, taskId, Access::Owner);
    }
    // A nullopt `newOwner` leaves owner_id untouched.
    updateTask(context.db, taskId, changes, newOwner);
    requireDateForTime(context.db, taskId);
    // Reminders are replaced only when the key was sent; otherwise the existing ones stay.
    if (changes.reminderTimes)
        replaceReminders(context.db, taskId, *changes.reminderTimes);
    const Json task = visibleTask(context, caller.userId, taskId);
    transaction.commit();
    return jsonAnswer(task);
}

QHttpServerResponse deleteTaskRoute(const TaskDataContext &context, const RouteRequest &request, const Caller &caller)
{
    const qint64 taskId = request.ids.at(0);
    WriteTransaction transaction(context.db);
    requireTaskAccess(context.db, caller.userId, taskId, Access::Write);
    // The stored names are read before the rows go, because the cascade removes the attachment
    // rows.
    const QStringList files = deleteTask(context.db, taskId);
    transaction.commit();
    // Files go only after the commit, so a delete that fails to commit keeps the files its rows
    // still name.
    removeAttachmentFiles(context.db, files);
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

// Each handler is wrapped by withCaller(), which supplies the caller to the handler.
void addTaskRoutes(Router &router, TaskDataContextPtr context)
{
    router.add(Method::Get, QStringLiteral("/api/todos/"), withCaller(context, listTasks));
    router.add(Method::Post, QStringLiteral("/api/todos/"), withCaller(context, createTaskRoute));
    router.add(Method::Get, QStringLiteral("/api/todos/<id>/"), withCaller(context, readTask));
    router.add(Method::Patch, QStringLiteral("/api/todos/<id>/"), withCaller(context, changeTask));
    router.add(Method::Delete, QStringLiteral("/api/todos/<id>/"), withCaller(context, deleteTaskRoute));
}

} // namespace kelvory::server
