/*
 * Turns task, group, event and attachment operations into ApiClient calls: it builds paths and
 * JSON bodies, awaits the client, and reads each answer root into model values through the json
 * helpers. Calendar days are sent as "yyyy-MM-dd" and reminder instants as UTC ISO strings with
 * milliseconds. createTodo and updateTodo are plain functions that hand their argument to private
 * coroutines taking it by value, so each coroutine frame owns its own copy.
 */
#include "services/todo_service.h"

#include "models/record_read.h"
#include "services/api_client.h"
#include "services/resource_path.h"

#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A calendar day as "yyyy-MM-dd", the year padded to at least four digits: 0999-03-04.
std::string plainDate(QDate date)
{
    // Each field is zero-padded to its width, so 4 March 2025 becomes "2025-03-04".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .toStdString();
}

// Reminder instants in UTC with milliseconds: 2025-03-04T08:30:00.000Z.
Json utcInstants(const QList<QDateTime> &times)
{
    auto list = Json::array();
    for (const QDateTime &time : times)
        list.push_back(time.toUTC().toString(Qt::ISODateWithMs).toStdString());
    return list;
}

template<typename T> Json valueOrNull(const std::optional<T> &value)
{
    // An empty optional becomes JSON null rather than a missing key. This is how NewTodo sends
    // every key.
    return value ? Json(*value) : Json(nullptr);
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

QString todosPath(std::optional<qint64> categoryId)
{
    QString path = QStringLiteral("/todos/");
    if (categoryId)
        path += QStringLiteral("?category=") + QString::number(*categoryId);
    return path;
}

template<typename T> TodoService::Versioned<T> readVersioned(const ApiClient::Versioned &answer)
{
    // When the client returns no answer body, the items stay empty and only the version is passed
    // on. Otherwise the list is read from the answer together with its version.
    if (!answer.answer)
        return { std::nullopt, answer.version };
    return { json::readList<T>(json::answerRoot(*answer.answer)), answer.version };
}

} // namespace

QCoro::Task<QList<Todo>> TodoService::fetchTodos(std::optional<qint64> categoryId)
{
    const JsonDocument answer = co_await m_api->get(todosPath(categoryId));
    co_return json::readList<Todo>(json::answerRoot(answer));
}

QCoro::Task<QList<Category>> TodoService::fetchCategories()
{
    const JsonDocument answer = co_await m_api->get(QStringLiteral("/categories/"));
    co_return json::readList<Category>(json::answerRoot(answer));
}

QCoro::Task<TodoService::Versioned<Todo>> TodoService::fetchTodosIfChanged(std::optional<qint64> categoryId, QByteArray known)
{
    // The known version is moved into the client call, which compares it with the service's
    // current version.
    co_return readVersioned<Todo>(co_await m_api->getIfChanged(todosPath(categoryId), std::move(known)));
}

QCoro::Task<TodoService::Versioned<Category>> TodoService::fetchCategoriesIfChanged(QByteArray known)
{
    co_return readVersioned<Category>(co_await m_api->getIfChanged(QStringLiteral("/categories/"), std::move(known)));
}

QCoro::Task<QList<CalendarEvent>> TodoService::fetchEvents(QDate from, QDate to)
{
    // Both ends use the plain date format, so from 2025-03-01 to 2025-03-07 becomes
    // "?from=2025-03-01&to=2025-03-07".
    const QString path = QStringLiteral("/calendar-events/?from=%1&to=%2")
                             .arg(QString::fromStdString(plainDate(from)), QString::fromStdString(plainDate(to)));
    const JsonDocument answer = co_await m_api->get(path);
    // The answer must be an object, and the events are read from its "events" field rather than
    // from the root.
    co_return json::optionalList<CalendarEvent>(json::ObjectFields(json::answerRoot(answer)), "events");
}

QCoro::Task<Todo> TodoService::createTodo(const NewTodo &todo)
{
    // Not a coroutine: it returns _create's task directly. Because _create takes NewTodo by value,
    // the coroutine frame keeps its own copy, so the caller's object does not need to outlive the
    // await.
    return _create(todo);
}

QCoro::Task<Todo> TodoService::_create(NewTodo todo)
{
    Json body;
    body["title"] = todo.title.toStdString();
    body["notes"] = todo.notes.toStdString();
    body["category"] = valueOrNull(todo.categoryId);
    // Priority is always sent, and it is 2 when the caller left the default.
    body["priority"] = todo.priority;
    // No due day is sent as null, so the key is present in every create body.
    body["due_date"] = todo.dueDate ? Json(plainDate(*todo.dueDate)) : Json(nullptr);
    body["due_time"] = textOrNull(todo.dueTime);
    body["estimated_minutes"] = valueOrNull(todo.estimatedMinutes);
    body["auto_complete"] = todo.autoComplete;
    body["reminder_times"] = utcInstants(todo.reminderTimes);
    const JsonDocument answer = co_await m_api->post(QStringLiteral("/todos/"), body);
    co_return Todo::fromJson(json::answerRoot(answer));
}

QCoro::Task<Todo> TodoService::updateTodo(qint64 id, const TodoUpdate &update)
{
    // As with createTodo, the by-value parameter of _update gives the coroutine frame its own copy
    // of the update.
    return _update(id, update);
}

QCoro::Task<Todo> TodoService::_update(qint64 id, TodoUpdate update)
{
    // Starting from an empty object makes an update with nothing set send "{}". A default Json
    // value would otherwise serialise as null.
    auto body = Json::object();
    if (update.title)
        body["title"] = update.title->toStdString();
    if (update.notes)
        body["notes"] = update.notes->toStdString();
    // Each clear flag is checked before its value, which is why it wins: clearDueDate together
    // with a dueDate sends "due_date": null.
    if (update.clearCategory)
        body["category"] = nullptr;
    else if (update.categoryId)
        body["category"] = *update.categoryId;
    if (update.priority)
        body["priority"] = *update.priority;
    if (update.clearDueDate)
        body["due_date"] = nullptr;
    else if (update.dueDate)
        body["due_date"] = plainDate(*update.dueDate);
    if (update.clearDueTime)
        body["due_time"] = nullptr;
    else if (update.dueTime)
        body["due_time"] = update.dueTime->toStdString();
    if (update.clearEstimate)
        body["estimated_minutes"] = nullptr;
    else if (update.estimatedMinutes)
        body["estimated_minutes"] = *update.estimatedMinutes;
    if (update.autoComplete)
        body["auto_complete"] = *update.autoComplete;
    // Completion can only be set through an update; the create body has no such key.
    if (update.completed)
        body["completed"] = *update.completed;
    // An empty list sends [] and removes every reminder. Leaving the optional unset sends nothing
    // and keeps the existing reminders.
    if (update.reminderTimes)
        body["reminder_times"] = utcInstants(*update.reminderTimes);
    const JsonDocument answer = co_await m_api->patch(idPath("todos", id), body);
    co_return Todo::fromJson(json::answerRoot(answer));
}

QCoro::Task<> TodoService::deleteTodo(qint64 id)
{
    co_await m_api->del(idPath("todos", id));
}

QCoro::Task<Category> TodoService::createCategory(QString name, QString color, std::optional<qint64> parent)
{
    Json body;
    body["name"] = name.toStdString();
    body["color"] = color.toStdString();
    // A group with no parent sends "parent": null and is created at the top level.
    body["parent"] = valueOrNull(parent);
    const JsonDocument answer = co_await m_api->post(QStringLiteral("/categories/"), body);
    co_return Category::fromJson(json::answerRoot(answer));
}

QCoro::Task<Attachment> TodoService::attach(qint64 todoId, QByteArray bytes, QString filename)
{
    // The bytes and the filename are uploaded under the task's attachments address, and the answer
    // is read as the new attachment.
    const JsonDocument answer
        = co_await m_api->upload(idPath("todos", todoId) + QStringLiteral("attachments/"), bytes, filename);
    co_return Attachment::fromJson(json::answerRoot(answer));
}

QCoro::Task<> TodoService::removeAttachment(qint64 id)
{
    co_await m_api->del(idPath("attachments", id));
}

QCoro::Task<QByteArray> TodoService::downloadAttachment(Attachment attachment)
{
    // The attachment's own URL is used as a complete address, not built from a path, and its bytes
    // are returned as they arrive.
    co_return co_await m_api->fetchBytes(QUrl(attachment.url()));
}

QCoro::Task<std::optional<qint64>> TodoService::fetchAttachmentLimit()
{
    const JsonDocument answer = co_await m_api->get(QStringLiteral("/health/"));
    // The health answer must be an object. An absent attachment_limit gives no value instead of a
    // failure.
    co_return json::optionalInt(json::requireObject(json::answerRoot(answer)), "attachment_limit");
}
