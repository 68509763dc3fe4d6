/*
 * Drives the share screen. load() fetches the target's sharing info into m_info, or a worded
 * failure into m_error. Each owner change goes through run(), which drops it while another runs;
 * otherwise it awaits the action, reloads the sharing info and the task list, and emits a toast.
 * auth must be set first, since load() and run() do nothing without it. The coroutines hold a
 * QPointer to this object and stop after any await that this object did not outlive.
 */
#include "views/share_screen_state.h"

#include "providers/auth_provider.h"
#include "providers/todo_provider.h"
#include "services/api_exception.h"

namespace {

// An ApiException's own message; anything else is a connection that failed.
QString shareFailure(std::exception_ptr failure)
{
    // Rethrowing is the way to learn the type held by an exception_ptr.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return error.message();
    } catch (...) {
        return QStringLiteral("Could not reach the server.");
    }
}

std::optional<qint64> idOf(const QVariant &id)
{
    // Both a null QVariant (QML null) and an invalid one mean no id; anything else goes through
    // toLongLong, so a non-numeric value becomes 0.
    return id.isNull() || !id.isValid() ? std::nullopt : std::optional(id.toLongLong());
}

QVariant variantOf(std::optional<qint64> id)
{
    // No id is handed back as a null-pointer QVariant, so QML reads null.
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}

} // namespace

ShareScreenState::ShareScreenState(QObject *parent) : QObject(parent) { }

void ShareScreenState::setAuth(AuthProvider *auth)
{
    if (m_auth == auth)
        return;
    m_auth = auth;
    Q_EMIT providersChanged();
}

void ShareScreenState::setTodos(TodoProvider *todos)
{
    if (m_todos == todos)
        return;
    m_todos = todos;
    Q_EMIT providersChanged();
}

QVariant ShareScreenState::categoryId() const
{
    return variantOf(m_target.categoryId);
}

void ShareScreenState::setCategoryId(const QVariant &id)
{
    m_target.categoryId = idOf(id);
    // Emitted even when the id is unchanged, since the setter does not compare.
    Q_EMIT targetChanged();
}

QVariant ShareScreenState::todoId() const
{
    return variantOf(m_target.todoId);
}

void ShareScreenState::setTodoId(const QVariant &id)
{
    m_target.todoId = idOf(id);
    Q_EMIT targetChanged();
}

ShareService ShareScreenState::service() const
{
    // Reached through load() and run(), which test m_auth before going on.
    return ShareService(m_auth->api());
}

void ShareScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ShareScreenState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ShareScreenState::load()
{
    if (m_auth)
        doLoad();
}

QCoro::Task<> ShareScreenState::doLoad()
{
    // Taken before the first await, because after each resumption the object may be gone.
    QPointer<ShareScreenState> self(this);
    setLoading(true);
    // A stale error is cleared up front so it is not shown during the new load.
    if (!m_error.isEmpty()) {
        m_error.clear();
        Q_EMIT infoChanged();
    }
    try {
        ShareService sharing = service();
        SharingInfo info = co_await sharing.fetch(m_target);
        if (!self)
            co_return;
        // On success m_error stays empty from the step above, as error() promises.
        m_info = std::move(info);
    } catch (...) {
        if (!self)
            co_return;
        m_error = shareFailure(std::current_exception());
    }
    // infoChanged covers both info and error, so it fires on success and on failure alike.
    Q_EMIT infoChanged();
    setLoading(false);
}

void ShareScreenState::run(Action action, QString done, bool afterInvite)
{
    if (m_busy || !m_auth)
        return;
    doRun(std::move(action), std::move(done), afterInvite);
}

QCoro::Task<> ShareScreenState::doRun(Action action, QString done, bool afterInvite)
{
    QPointer<ShareScreenState> self(this);
    // busy stays true across the action and both reloads, so run() drops every change asked for
    // meanwhile.
    setBusy(true);
    try {
        co_await action(service());
        if (!self)
            co_return;
        // doLoad catches its own failures into error, so a failed reload does not reach the catch
        // below.
        co_await doLoad();
        if (self && m_todos)
            co_await m_todos->load();
        if (!self)
            co_return;
        if (!done.isEmpty())
            Q_EMIT toast(done);
        if (afterInvite)
            Q_EMIT invited();
    } catch (...) {
        if (!self)
            co_return;
        // A failed action or task list reload is shown as a toast; busy is cleared below either
        // way.
        Q_EMIT toast(shareFailure(std::current_exception()));
    }
    setBusy(false);
}

void ShareScreenState::publish()
{
    // The lambda captures a copy of the target, since the action may run after this object changes
    // or is gone.
    const ShareTarget target = m_target;
    run([target](ShareService service) -> QCoro::Task<> { co_await service.publish(target); },
        QStringLiteral("Public link created."));
}

void ShareScreenState::unpublish()
{
    // Without a loaded link there is no id to act on, so nothing is sent.
    if (!m_info.link())
        return;
    const qint64 id = m_info.link()->id();
    run([id](ShareService service) -> QCoro::Task<> { co_await service.unpublish(id); },
        QStringLiteral("Public link switched off."));
}

void ShareScreenState::rotate()
{
    if (!m_info.link())
        return;
    const qint64 id = m_info.link()->id();
    run([id](ShareService service) -> QCoro::Task<> { co_await service.rotate(id); },
        QStringLiteral("New link issued."));
}

void ShareScreenState::setShowCompleted(bool show)
{
    if (!m_info.link())
        return;
    const qint64 id = m_info.link()->id();
    // An empty done string means no toast after success.
    run([id, show](ShareService service) -> QCoro::Task<> { co_await service.setShowCompleted(id, show); }, {});
}

void ShareScreenState::setAccess(const Share &share, const QString &access)
{
    if (share.access() == access)
        return;
    const qint64 id = share.id();
    run([id, access](ShareService service) -> QCoro::Task<> { co_await service.setAccess(id, access); }, {});
}

void ShareScreenState::revoke(const Share &share)
{
    const qint64 id = share.id();
    run([id](ShareService service) -> QCoro::Task<> { co_await service.revoke(id); },
        QStringLiteral("Access removed."));
}

void ShareScreenState::invite(const QString &address, const QString &access)
{
    const QString email = address.trimmed();
    // Only an empty address, or one without "@", is refused here.
    if (email.isEmpty() || !email.contains(u'@')) {
        Q_EMIT toast(QStringLiteral("Enter an email address."));
        return;
    }
    const ShareTarget target = m_target;
    run([email, access, target](ShareService service) -> QCoro::Task<> { co_await service.invite(email, access, target); },
        QStringLiteral("Shared with ") + email + u'.', true);
}
