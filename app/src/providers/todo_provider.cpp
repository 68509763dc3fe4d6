#include "providers/todo_provider.h"

#include "providers/attachment_limit.h"

#include "providers/task_list_listener.h"
#include "services/api_exception.h"
#include "services/settings_service.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kUnreachable = QStringLiteral("Could not reach the server. Check your connection.");

// What a failed load shows: the service's own message, or the fixed wording for anything else
// (no connection, a time-out, an answer that cannot be read).
QString loadFailureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return error.message();
    } catch (...) {
        return kUnreachable;
    }
}

} // namespace

TodoProvider::TodoProvider(ApiClient *api, SettingsService *settings, QObject *parent) :
    QObject(parent),
    m_settings(settings),
    m_todoService(api),
    m_shareService(api),
    m_visibleTodos(new TodoListModel(this)),
    m_categories(new CategoryListModel(this)),
    m_invitations(new InvitationListModel(this)),
    m_events(new CalendarEventListModel(this)),
    m_groupTree(new GroupTreeModel(this))
{
}

TodoProvider::~TodoProvider() = default;

std::optional<Category> TodoProvider::activeCategory() const
{
    // With no filter, or a filter id not among the held groups (such as before groups load), there
    // is no active group.
    if (!m_categoryFilter)
        return std::nullopt;
    for (const Category &category : categories()) {
        if (category.id() == *m_categoryFilter)
            return category;
    }
    return std::nullopt;
}

void TodoProvider::addTaskListListener(TaskListListener *listener)
{
    // Listeners are kept as raw pointers in the order added, and nothing here removes them.
    m_listeners.append(listener);
}

QCoro::Task<> TodoProvider::load()
{
    QPointer<TodoProvider> self(this);
    // The session is captured so that an answer arriving after forgetLoaded() is dropped. The
    // number orders this load against the others for the error rule below.
    const quint64 session = m_session;
    const quint64 number = ++m_loadsStarted;
    // Overlapping loads are counted, so loading stays true until the last of them ends.
    ++m_runningLoads;
    setLoading(true);
    setError(std::nullopt);

    // All three requests are in flight before the first answer is awaited. The lists held are
    // named by version, so a list that did not change comes back as no list at all.
    const std::optional<qint64> filter = m_categoryFilter;
    const QByteArray knownTodos = m_versions.todosFilter == filter ? m_versions.todos : QByteArray();
    auto todosRequest = m_todoService.fetchTodosIfChanged(filter, knownTodos);
    auto categoriesRequest = m_todoService.fetchCategoriesIfChanged(m_versions.categories);
    auto invitationsRequest = m_shareService.fetchInvitations();

    std::optional<TodoService::Versioned<Todo>> todos;
    std::optional<TodoService::Versioned<Category>> categories;
    QList<Invitation> invitations;
    std::exception_ptr failure;
    try {
        // Each request is awaited even after an earlier one failed, and only the first failure of
        // the two main lists is kept.
        todos = co_await std::move(todosRequest);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        categories = co_await std::move(categoriesRequest);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        invitations = co_await std::move(invitationsRequest);
    } catch (...) {
        // Invitations are extra: without them the load still succeeds, with none shown.
    }
    // A stale answer returns before decrementing m_runningLoads, which forgetLoaded() has already
    // reset to zero.
    if (!self || session != m_session)
        co_return;

    if (!failure) {
        // m_newestSucceeded only grows, so a slow older success cannot lower it.
        m_newestSucceeded = std::max(m_newestSucceeded, number);
        // A list the service called unchanged stays as held; when neither changed, nothing is
        // redrawn and nothing is handed on.
        if (todos->items || categories->items) {
            applyLoaded(todos->items ? std::move(*todos->items) : m_todos,
                categories->items ? std::move(*categories->items) : this->categories(), std::move(invitations));
        } else {
            setInvitations(invitations);
        }
        m_versions = { todos->version, filter, categories->version };
    } else if (number > m_newestSucceeded) {
        // An error shows only if no later-started load has succeeded. For example, with loads 1
        // and 2 running, if 2 succeeds first, a failing 1 leaves no error.
        setError(loadFailureMessage(failure));
    }
    setLoading(--m_runningLoads > 0);
}

void TodoProvider::applyLoaded(QList<Todo> todos, QList<Category> categories, QList<Invitation> invitations)
{
    // Tasks are set first, then groups and invitations, and listeners are called only once all
    // three are in place.
    setTodos(std::move(todos));
    setCategories(categories);
    setInvitations(invitations);
    publish();
}

QCoro::Task<> TodoProvider::loadEvents(QDateTime from, QDateTime to)
{
    QPointer<TodoProvider> self(this);
    const quint64 session = m_session;
    QList<CalendarEvent> events;
    try {
        // Only the dates of the range are sent; the times are dropped.
        events = co_await m_todoService.fetchEvents(from.date(), to.date());
    } catch (...) {
        // The time views then show tasks alone; no message.
    }
    if (!self || session != m_session)
        co_return;
    // A failed fetch stores an empty list, but the range is still recorded and eventsLoaded is
    // still emitted.
    m_events->setItems(events);
    m_eventRange = std::pair<QDate, QDate> { from.date(), to.date() };
    Q_EMIT eventsLoaded();
}

QCoro::Task<QList<CalendarEvent>> TodoProvider::fetchEvents(QDate from, QDate to)
{
    QPointer<TodoProvider> self(this);
    const quint64 session = m_session;
    QList<CalendarEvent> events;
    try {
        events = co_await m_todoService.fetchEvents(from, to);
    } catch (...) {
        // Shown without events, as when the loaded ones fail.
    }
    // A caller from an earlier session gets an empty list. This path stores nothing in the
    // provider.
    if (!self || session != m_session)
        co_return QList<CalendarEvent>();
    co_return events;
}

QCoro::Task<> TodoProvider::setCategoryFilter(std::optional<qint64> groupId)
{
    // The signals fire only on a real change, and activeCategoryChanged only when the resolved
    // group differs. The reload runs in every case, so setting the same filter also refreshes.
    if (m_categoryFilter != groupId) {
        const std::optional<Category> before = activeCategory();
        m_categoryFilter = groupId;
        Q_EMIT categoryFilterChanged();
        if (activeCategory() != before)
            Q_EMIT activeCategoryChanged();
    }
    co_await load();
}

QCoro::Task<> TodoProvider::toggle(Todo todo)
{
    // Tasks the person may not edit are left as they are, and no request is sent.
    if (!todo.canEdit())
        co_return;
    const bool completed = !todo.completed();
    // The tick shows at once. If the task is no longer in the held list, nothing is sent.
    if (!replaceTodo(todo.copyWith(completed)))
        co_return;

    QPointer<TodoProvider> self(this);
    // answer stays empty on failure, so the later replace puts the task back as it was before the
    // tap. Only a change the service confirmed is published.
    std::optional<Todo> answer;
    try {
        TodoUpdate changes;
        changes.completed = completed;
        answer = co_await m_todoService.updateTodo(todo.id(), changes);
    } catch (...) {
        // The tick springs back without a message.
    }
    if (!self)
        co_return;
    // A load may have replaced the list meanwhile: write to the entry with this id as the list
    // stands now, and nothing when the id is gone.
    if (replaceTodo(answer.value_or(todo)) && answer)
        publish();
}

QCoro::Task<> TodoProvider::reschedule(Todo todo, QDateTime due, std::optional<qint64> estimatedMinutes)
{
    if (!todo.canEdit())
        co_return;
    TodoUpdate changes;
    changes.dueDate = due.date();
    // The time goes as hours and minutes with seconds dropped, so 9:05:30 in the morning becomes
    // "09:05".
    changes.dueTime = due.time().toString(QStringLiteral("HH:mm"));
    changes.estimatedMinutes = estimatedMinutes;
    QPointer<TodoProvider> self(this);
    // A failed update throws to the caller, and no reload follows.
    co_await m_todoService.updateTodo(todo.id(), changes);
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::addTodo(NewTodo values)
{
    QPointer<TodoProvider> self(this);
    co_await m_todoService.createTodo(values);
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::editTodo(qint64 id, TodoUpdate changes)
{
    // Completion is stripped from the changes, so this path never ticks or unticks a task; that is
    // left to toggle().
    changes.completed.reset();
    QPointer<TodoProvider> self(this);
    co_await m_todoService.updateTodo(id, changes);
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::deleteTodo(qint64 id)
{
    // The task is removed locally before the request. Listeners hear of it only after the service
    // call returns without throwing.
    QList<Todo> remaining = m_todos;
    remaining.removeIf([id](const Todo &todo) { return todo.id() == id; });
    setTodos(std::move(remaining));
    QPointer<TodoProvider> self(this);
    co_await m_todoService.deleteTodo(id);
    if (self)
        publish();
}

QCoro::Task<> TodoProvider::addCategory(QString name, QString color, std::optional<qint64> parent)
{
    QPointer<TodoProvider> self(this);
    co_await m_todoService.createCategory(std::move(name), std::move(color), parent);
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::attach(qint64 todoId, QString fileName, QByteArray bytes)
{
    QPointer<TodoProvider> self(this);
    const std::optional<qint64> limit = co_await attachmentLimit();
    if (!self)
        co_return;
    // With no known limit, every size goes through. With a limit of 1000 bytes, a 1000-byte file
    // passes and a 1001-byte file throws a 413 ApiException before any upload.
    if (limit && bytes.size() > *limit)
        throw ApiException(413, fileTooLargeMessage(*limit));
    co_await m_todoService.attach(todoId, std::move(bytes), std::move(fileName));
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::removeAttachment(qint64 attachmentId)
{
    QPointer<TodoProvider> self(this);
    co_await m_todoService.removeAttachment(attachmentId);
    if (self)
        co_await load();
}

QCoro::Task<std::optional<qint64>> TodoProvider::attachmentLimit()
{
    // Only a known limit is cached. A failed or empty answer leaves the cache empty, so the next
    // call asks again.
    if (m_attachmentLimit)
        co_return m_attachmentLimit;
    QPointer<TodoProvider> self(this);
    std::optional<qint64> limit;
    try {
        limit = co_await m_todoService.fetchAttachmentLimit();
    } catch (const std::exception &) {
        // A service that cannot tell its limit still refuses a file over it on upload.
        co_return std::nullopt;
    }
    if (self)
        m_attachmentLimit = limit;
    co_return limit;
}

QCoro::Task<QByteArray> TodoProvider::downloadAttachment(Attachment attachment)
{
    co_return co_await m_todoService.downloadAttachment(std::move(attachment));
}

QCoro::Task<> TodoProvider::acceptInvitation(Invitation invitation)
{
    // The invitation leaves the list at once, and a reload follows the accept.
    QList<Invitation> remaining = invitations();
    remaining.removeIf([&invitation](const Invitation &other) { return other.id() == invitation.id(); });
    setInvitations(remaining);
    QPointer<TodoProvider> self(this);
    co_await m_shareService.acceptInvitation(invitation.id());
    if (self)
        co_await load();
}

QCoro::Task<> TodoProvider::declineInvitation(Invitation invitation)
{
    QList<Invitation> remaining = invitations();
    remaining.removeIf([&invitation](const Invitation &other) { return other.id() == invitation.id(); });
    setInvitations(remaining);
    // Declining only hides the invitation; no reload follows.
    co_await m_shareService.declineInvitation(invitation.id());
}

void TodoProvider::forgetLoaded()
{
    // Bumping the session makes each awaiting load and event fetch drop its answer, which is why
    // m_runningLoads can be reset to zero below.
    ++m_session;
    m_versions = {};
    setTodos({});
    // The groups go first, so the active group's change is seen before the filter goes.
    setCategories({});
    if (m_categoryFilter) {
        m_categoryFilter.reset();
        Q_EMIT categoryFilterChanged();
    }
    setInvitations({});
    m_events->setItems({});
    // eventsLoaded is emitted only if a range had been loaded before.
    if (m_eventRange) {
        m_eventRange.reset();
        Q_EMIT eventsLoaded();
    }
    setError(std::nullopt);
    m_runningLoads = 0;
    setLoading(false);
}

void TodoProvider::setFilter(TodoFilter::Value filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
    refreshVisible();
}

void TodoProvider::loadCollapsedGroups()
{
    // The tree is rebuilt only when the persisted set differs from the one held.
    std::set<qint64> groups = m_settings->collapsedGroups();
    if (groups == m_collapsedGroups)
        return;
    m_collapsedGroups = std::move(groups);
    refreshGroupTree();
    Q_EMIT collapsedGroupsChanged();
}

void TodoProvider::toggleGroupExpanded(qint64 groupId)
{
    // erase returns 0 when the id was not collapsed, so the group becomes collapsed; otherwise it
    // expands. The new set is saved after the tree and the signal are updated.
    if (!m_collapsedGroups.erase(groupId))
        m_collapsedGroups.insert(groupId);
    refreshGroupTree();
    Q_EMIT collapsedGroupsChanged();
    m_settings->setCollapsedGroups(m_collapsedGroups);
}

bool TodoProvider::isGroupCollapsed(qint64 groupId) const
{
    return m_collapsedGroups.contains(groupId);
}

void TodoProvider::setTodos(QList<Todo> todos)
{
    // An equal list changes nothing; the visible list is still refreshed, since "today" moves
    // on at midnight.
    if (todos != m_todos) {
        m_todos = std::move(todos);
        Q_EMIT todosChanged();
    }
    // Counts and the visible list are recomputed on every call, also for an equal list.
    refreshCounts();
    refreshVisible();
}

void TodoProvider::refreshVisible()
{
    // Filtered against the current time, so Today follows the clock at each call.
    QList<Todo> visible = TodoFilter::apply(m_filter, m_todos, QDateTime::currentDateTime());
    if (visible == visibleTodos())
        return;
    m_visibleTodos->setItems(visible);
    Q_EMIT visibleTodosChanged();
}

void TodoProvider::refreshCounts()
{
    const QDate today = QDate::currentDate();
    int done = 0;
    int dueToday = 0;
    for (const Todo &todo : std::as_const(m_todos)) {
        // A done task is never counted as due today, and a task without a due date never equals
        // today. For example, five tasks with two done and one open task due today give done 2,
        // open 3 and today 1.
        if (todo.completed())
            ++done;
        else if (todo.dueDate() == today)
            ++dueToday;
    }
    const int open = int(m_todos.size()) - done;
    if (done == m_doneCount && open == m_openCount && dueToday == m_todayCount)
        return;
    m_doneCount = done;
    m_openCount = open;
    m_todayCount = dueToday;
    Q_EMIT countsChanged();
}

void TodoProvider::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void TodoProvider::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void TodoProvider::setCategories(const QList<Category> &categories)
{
    const std::optional<Category> before = activeCategory();
    // The active group is compared before and after, so a refresh that drops or alters the
    // filtered group emits activeCategoryChanged.
    m_categories->setItems(categories);
    refreshGroupTree();
    if (activeCategory() != before)
        Q_EMIT activeCategoryChanged();
}

void TodoProvider::setInvitations(const QList<Invitation> &invitations)
{
    // An equal list leaves the model and its views alone.
    if (invitations == this->invitations())
        return;
    m_invitations->setItems(invitations);
    Q_EMIT invitationsChanged();
}

void TodoProvider::refreshGroupTree()
{
    m_groupTree->setItems(groupTreeRows(categories(), m_collapsedGroups));
}

bool TodoProvider::replaceTodo(const Todo &todo)
{
    const auto found = std::find_if(
        m_todos.cbegin(), m_todos.cend(), [&todo](const Todo &other) { return other.id() == todo.id(); });
    // Returns false and changes nothing when no held task has this id.
    if (found == m_todos.cend())
        return false;
    QList<Todo> todos = m_todos;
    todos[found - m_todos.cbegin()] = todo;
    setTodos(std::move(todos));
    return true;
}

void TodoProvider::publish()
{
    // Each listener gets the full held list, in the order the listeners were added.
    for (TaskListListener *listener : std::as_const(m_listeners))
        listener->tasksPublished(m_todos);
}

QVariantList TodoProvider::qmlCollapsedGroups() const
{
    QVariantList groups;
    // std::set iterates in ascending order, so QML receives the ids sorted.
    for (const qint64 id : m_collapsedGroups)
        groups.append(id);
    return groups;
}
