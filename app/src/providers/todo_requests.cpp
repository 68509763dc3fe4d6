/*
 * Answers QML's lookups of loaded groups and tasks, and starts the provider's operations for it.
 * The reporting wrappers await the real operation in a try block and keep any exception in an
 * exception_ptr. After the await they check through a QPointer that the provider still exists, and
 * only then emit notice() or deleted().
 */
#include "providers/todo_provider.h"

#include "models/variant_list.h"
#include "providers/failure_message.h"

#include <QPointer>

// The operations QML starts without waiting. Each runs its coroutine here, and a failure the
// person should know of is reported through notice(), worded for the person.

namespace {

// A null or invalid QVariant, which is how QML's null and undefined arrive, becomes no id.
// Anything else goes through toLongLong, so a value that does not convert becomes 0.
std::optional<qint64> optionalId(const QVariant &id)
{
    if (id.isNull() || !id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

} // namespace

QVariantList TodoProvider::categoryList() const
{
    return toVariantList(categories());
}

// Searches every loaded task, not just the visible ones, so a task the filter hides is still
// found. The first match wins; an empty QVariant means none.
QVariant TodoProvider::todoById(qint64 id) const
{
    for (const Todo &todo : m_todos) {
        if (todo.id() == id)
            return QVariant::fromValue(todo);
    }
    return {};
}

void TodoProvider::requestLoad()
{
    load();
}

void TodoProvider::requestEvents(const QDateTime &from, const QDateTime &to)
{
    loadEvents(from, to);
}

void TodoProvider::requestCategoryFilter(const QVariant &groupId)
{
    setCategoryFilter(optionalId(groupId));
}

void TodoProvider::requestToggle(const Todo &todo)
{
    toggle(todo);
}

void TodoProvider::requestDelete(qint64 id)
{
    doDelete(id);
}

QCoro::Task<> TodoProvider::doDelete(qint64 id)
{
    QPointer<TodoProvider> self(this);
    std::exception_ptr failure;
    try {
        co_await deleteTodo(id);
    } catch (...) {
        failure = std::current_exception();
    }
    // The provider may have been destroyed while the deletion was awaited. Emitting would then
    // touch a freed object, so nothing is reported.
    if (!self)
        co_return;
    if (failure)
        Q_EMIT notice(QStringLiteral("Could not delete the task: ") + failureMessage(failure));
    else
        Q_EMIT deleted(id);
}

void TodoProvider::requestAddCategory(const QString &name, const QString &color, const QVariant &parent)
{
    doAddCategory(name, color, optionalId(parent));
}

QCoro::Task<> TodoProvider::doAddCategory(QString name, QString color, std::optional<qint64> parent)
{
    QPointer<TodoProvider> self(this);
    std::exception_ptr failure;
    try {
        co_await addCategory(std::move(name), std::move(color), parent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure)
        Q_EMIT notice(QStringLiteral("Could not add the group: ") + failureMessage(failure));
}

void TodoProvider::requestAcceptInvitation(const Invitation &invitation)
{
    doAnswerInvitation(invitation, true);
}

void TodoProvider::requestDeclineInvitation(const Invitation &invitation)
{
    doAnswerInvitation(invitation, false);
}

QCoro::Task<> TodoProvider::doAnswerInvitation(Invitation invitation, bool accept)
{
    QPointer<TodoProvider> self(this);
    std::exception_ptr failure;
    try {
        if (accept)
            co_await acceptInvitation(invitation);
        else
            co_await declineInvitation(invitation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (accept)
            Q_EMIT notice(invitation.targetName() + QStringLiteral(" is now in your groups."));
        co_return;
    }
    // co_await is not allowed inside a catch handler, which is why the failure was kept in an
    // exception_ptr until here. self is checked again after the reload because that await also
    // suspends.
    co_await load();
    if (self)
        Q_EMIT notice(QStringLiteral("Could not answer the invite: ") + failureMessage(failure));
}
