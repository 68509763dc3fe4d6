#pragma once

#include "models/calendar_event.h"
#include "models/category.h"
#include "models/todo.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class ApiClient;

// The values of a new task. Every key is sent; an absent value is sent as null. Every member has
// a default, so a caller names only what it sets: { .title = "Pay rent", .priority = 3 }.
struct NewTodo
{
    QString title {};
    QString notes {};
    std::optional<qint64> categoryId {};
    qint64 priority = 2;
    std::optional<QDate> dueDate {};
    // "HH:mm", sent unchanged.
    std::optional<QString> dueTime {};
    std::optional<qint64> estimatedMinutes {};
    bool autoComplete = false;
    QList<QDateTime> reminderTimes {};
};

// A change to a task: only what is set is sent. A clear flag sends null for its field and wins
// over a value given for the same field. reminderTimes replaces all reminders (empty: none).
struct TodoUpdate
{
    std::optional<QString> title {};
    std::optional<QString> notes {};
    std::optional<qint64> categoryId {};
    bool clearCategory = false;
    std::optional<qint64> priority {};
    std::optional<QDate> dueDate {};
    bool clearDueDate = false;
    std::optional<QString> dueTime {};
    bool clearDueTime = false;
    std::optional<qint64> estimatedMinutes {};
    bool clearEstimate = false;
    std::optional<bool> autoComplete {};
    std::optional<bool> completed {};
    std::optional<QList<QDateTime>> reminderTimes {};
};

// The service's addresses and request bodies for tasks, groups, calendar events and
// attachments. Holds nothing but the client; caches and retries nothing. Failures (ApiException,
// NetworkError, FormatError) go to the caller unchanged.
class TodoService
{
public:
    explicit TodoService(ApiClient *api) : m_api(api) { }

    // All tasks, or those of one group, in the service's order.
    QCoro::Task<QList<Todo>> fetchTodos(std::optional<qint64> categoryId = std::nullopt);
    QCoro::Task<QList<Category>> fetchCategories();
    // The same lists read only when they changed since the version named: no items when the
    // service says `known` is still current.
    template<typename T> struct Versioned
    {
        std::optional<QList<T>> items;
        QByteArray version;
    };
    QCoro::Task<Versioned<Todo>> fetchTodosIfChanged(std::optional<qint64> categoryId, QByteArray known);
    QCoro::Task<Versioned<Category>> fetchCategoriesIfChanged(QByteArray known);
    // The events of the days from and to, both included.
    QCoro::Task<QList<CalendarEvent>> fetchEvents(QDate from, QDate to);
    // These two take a named value. g++ 12 destroys a braced temporary inside a co_await
    // expression twice, so `co_await service.updateTodo(id, { .title = t })` would corrupt memory;
    // the deleted overloads turn that into a compile error. Declare the value first.
    QCoro::Task<Todo> createTodo(const NewTodo &todo);
    QCoro::Task<Todo> createTodo(NewTodo &&) = delete;
    QCoro::Task<Todo> updateTodo(qint64 id, const TodoUpdate &update);
    QCoro::Task<Todo> updateTodo(qint64, TodoUpdate &&) = delete;
    QCoro::Task<> deleteTodo(qint64 id);
    // parent: the enclosing group, or none for a top-level group.
    QCoro::Task<Category> createCategory(QString name, QString color, std::optional<qint64> parent);
    QCoro::Task<Attachment> attach(qint64 todoId, QByteArray bytes, QString filename);
    QCoro::Task<> removeAttachment(qint64 id);
    // The file's bytes, fetched from the attachment's own complete address.
    QCoro::Task<QByteArray> downloadAttachment(Attachment attachment);
    // The largest file the service accepts, as its health answer states it; none when it does
    // not say.
    QCoro::Task<std::optional<qint64>> fetchAttachmentLimit();

private:
    QCoro::Task<Todo> _create(NewTodo todo);
    QCoro::Task<Todo> _update(qint64 id, TodoUpdate update);

    ApiClient *m_api;
};
