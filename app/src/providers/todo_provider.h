#pragma once

#include "models/calendar_event.h"
#include "models/category.h"
#include "models/share.h"
#include "models/todo.h"
#include "providers/todo_filter.h"
#include "services/share_service.h"
#include "services/todo_service.h"
#include "views/group_tree_rows.h"
#include "views/record_list_models.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>
#include <set>
#include <utility>

class ApiClient;
class SettingsService;
class TaskListListener;

// The task state every task screen observes: the loaded tasks, groups, invitations and calendar
// events, the list filter and group choice, and the folded groups of the group tree. The lists
// reach QML as models updated by id, so a reload that brings the same data redraws nothing.
//
// Loads may overlap: none waits for or cancels another, and the one that finishes last decides
// the lists. Operations that end with a load finish when that load has; a failure of their
// service call reaches the caller and no load runs. load() itself never fails: it keeps the
// failure's message in error.
class TodoProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TodoProvider is created by the application root")
    Q_PROPERTY(KeyedListModel *visibleTodos READ visibleTodoModel CONSTANT)
    Q_PROPERTY(KeyedListModel *categories READ categoryModel CONSTANT)
    Q_PROPERTY(KeyedListModel *invitations READ invitationModel CONSTANT)
    Q_PROPERTY(KeyedListModel *events READ eventModel CONSTANT)
    Q_PROPERTY(GroupTreeModel *groupTree READ groupTreeModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString error READ qmlError NOTIFY errorChanged)
    Q_PROPERTY(TodoFilter::Value filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(bool hasCategoryFilter READ hasCategoryFilter NOTIFY categoryFilterChanged)
    Q_PROPERTY(qint64 categoryFilter READ qmlCategoryFilter NOTIFY categoryFilterChanged)
    Q_PROPERTY(bool hasActiveCategory READ hasActiveCategory NOTIFY activeCategoryChanged)
    Q_PROPERTY(Category activeCategory READ qmlActiveCategory NOTIFY activeCategoryChanged)
    Q_PROPERTY(int openCount READ openCount NOTIFY countsChanged)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY countsChanged)
    Q_PROPERTY(int todayCount READ todayCount NOTIFY countsChanged)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY todosChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY visibleTodosChanged)
    Q_PROPERTY(int invitationCount READ invitationCount NOTIFY invitationsChanged)
    Q_PROPERTY(QVariantList collapsedGroups READ qmlCollapsedGroups NOTIFY collapsedGroupsChanged)

public:
    TodoProvider(ApiClient *api, SettingsService *settings, QObject *parent = nullptr);
    ~TodoProvider() override;

    // The tasks of the last successful load, in the service's order.
    const QList<Todo> &todos() const { return m_todos; }
    // The tasks the list shows under the current filter, in the same order.
    const QList<Todo> &visibleTodos() const { return m_visibleTodos->items(); }
    const QList<Category> &categories() const { return m_categories->items(); }
    const QList<Invitation> &invitations() const { return m_invitations->items(); }
    const QList<CalendarEvent> &events() const { return m_events->items(); }
    // The first and last day (both included) of the range whose events were last loaded; none
    // before the first answer of the session.
    const std::optional<std::pair<QDate, QDate>> &eventRange() const { return m_eventRange; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    TodoFilter::Value filter() const { return m_filter; }
    const std::optional<qint64> &categoryFilter() const { return m_categoryFilter; }
    // The loaded group that categoryFilter names, if any.
    std::optional<Category> activeCategory() const;
    int openCount() const { return m_openCount; }
    int doneCount() const { return m_doneCount; }
    // Open tasks due on today's date, over every loaded task.
    int todayCount() const { return m_todayCount; }
    int loadedCount() const { return int(m_todos.size()); }
    int visibleCount() const { return int(visibleTodos().size()); }
    int invitationCount() const { return int(invitations().size()); }
    const std::set<qint64> &collapsedGroups() const { return m_collapsedGroups; }

    KeyedListModel *visibleTodoModel() const { return m_visibleTodos; }
    KeyedListModel *categoryModel() const { return m_categories; }
    KeyedListModel *invitationModel() const { return m_invitations; }
    KeyedListModel *eventModel() const { return m_events; }
    GroupTreeModel *groupTreeModel() const { return m_groupTree; }

    // Receivers of the task list after every successful load or change of it; not owned.
    void addTaskListListener(TaskListListener *listener);

    QCoro::Task<> load();
    // Takes the results of a load whose requests all succeeded: replaces the three lists,
    // updates the models by id and hands the tasks to the listeners.
    void applyLoaded(QList<Todo> todos, QList<Category> categories, QList<Invitation> invitations);
    // Events of the range; an empty list when they cannot be fetched.
    QCoro::Task<> loadEvents(QDateTime from, QDateTime to);
    // The events of the days from `from` to `to` (both included), asked for apart from the loaded
    // ones, for a view that shows days beyond them. An empty list when they cannot be fetched or
    // the person signed out meanwhile.
    QCoro::Task<QList<CalendarEvent>> fetchEvents(QDate from, QDate to);
    QCoro::Task<> setCategoryFilter(std::optional<qint64> groupId);

    // Ticks a task off or back on at once; the service's answer replaces it, a failure puts it
    // back without a message. Does nothing for a task the person may only read.
    QCoro::Task<> toggle(Todo todo);
    // Moves a task's deadline to due (its date and hour:minute) with the given estimate (left
    // unchanged when absent), then reloads. Does nothing for a read-only task.
    QCoro::Task<> reschedule(Todo todo, QDateTime due, std::optional<qint64> estimatedMinutes);
    QCoro::Task<> addTodo(NewTodo values);
    // Changes a task with the editor's values; a completed flag among them is not sent.
    QCoro::Task<> editTodo(qint64 id, TodoUpdate changes);
    // Removes the task at once; it stays removed when the service refuses, until the next load.
    QCoro::Task<> deleteTodo(qint64 id);
    QCoro::Task<> addCategory(QString name, QString color, std::optional<qint64> parent);
    // Refuses a file over the service's limit with the service's own words before it travels.
    QCoro::Task<> attach(qint64 todoId, QString fileName, QByteArray bytes);
    // The largest file the service accepts; asked once a session, none when it does not say.
    QCoro::Task<std::optional<qint64>> attachmentLimit();
    QCoro::Task<> removeAttachment(qint64 attachmentId);
    QCoro::Task<QByteArray> downloadAttachment(Attachment attachment);
    // Both remove the invitation's card at once; accepting then reloads.
    QCoro::Task<> acceptInvitation(Invitation invitation);
    QCoro::Task<> declineInvitation(Invitation invitation);

    // Forgets what was loaded for the person who signed out: lists, counts, error and group filter,
    // and the answers of loads still on their way, so the next person never sees them.
    void forgetLoaded();

    Q_INVOKABLE void setFilter(TodoFilter::Value filter);
    // collapsedGroups becomes the set kept in the settings.
    Q_INVOKABLE void loadCollapsedGroups();
    // Folds or unfolds a group and stores the whole set.
    Q_INVOKABLE void toggleGroupExpanded(qint64 groupId);
    Q_INVOKABLE bool isGroupCollapsed(qint64 groupId) const;
    // The loaded groups, in the loaded order, for lists built once (the parent group choice).
    Q_INVOKABLE QVariantList categoryList() const;
    // The loaded task with that id, or null.
    Q_INVOKABLE QVariant todoById(qint64 id) const;

    // For QML, which does not wait: start the operation of the same name.
    Q_INVOKABLE void requestLoad();
    Q_INVOKABLE void requestEvents(const QDateTime &from, const QDateTime &to);
    // groupId null or undefined: all groups.
    Q_INVOKABLE void requestCategoryFilter(const QVariant &groupId);
    Q_INVOKABLE void requestToggle(const Todo &todo);
    // These report a failure through notice(), worded for the person.
    Q_INVOKABLE void requestDelete(qint64 id);
    // parent null or undefined: a top-level group.
    Q_INVOKABLE void requestAddCategory(const QString &name, const QString &color, const QVariant &parent);
    // Accepting says so once the group or task is in; a failed answer reloads (which brings the
    // invitation back) before it is reported.
    Q_INVOKABLE void requestAcceptInvitation(const Invitation &invitation);
    Q_INVOKABLE void requestDeclineInvitation(const Invitation &invitation);

Q_SIGNALS:
    void todosChanged();
    void loadingChanged();
    void errorChanged();
    void filterChanged();
    void categoryFilterChanged();
    void activeCategoryChanged();
    void countsChanged();
    void collapsedGroupsChanged();
    void visibleTodosChanged();
    void invitationsChanged();
    // A load of events answered (also when nothing changed), or the loaded ones were forgotten.
    void eventsLoaded();
    // A brief message for the bottom of the screen.
    void notice(const QString &message);
    // A deletion asked for through requestDelete went through.
    void deleted(qint64 id);

private:
    // Replaces the task list, then brings counts and the visible list up to date.
    void setTodos(QList<Todo> todos);
    void refreshVisible();
    void refreshCounts();
    void setLoading(bool loading);
    void setError(std::optional<QString> error);
    void setCategories(const QList<Category> &categories);
    // Writes a task at the first position with its id; false when the id is not in the list.
    bool replaceTodo(const Todo &todo);
    void publish();
    void refreshGroupTree();
    void setInvitations(const QList<Invitation> &invitations);

    QCoro::Task<> doDelete(qint64 id);
    QCoro::Task<> doAddCategory(QString name, QString color, std::optional<qint64> parent);
    QCoro::Task<> doAnswerInvitation(Invitation invitation, bool accept);

    bool hasError() const { return m_error.has_value(); }
    QString qmlError() const { return m_error.value_or(QString()); }
    bool hasCategoryFilter() const { return m_categoryFilter.has_value(); }
    qint64 qmlCategoryFilter() const { return m_categoryFilter.value_or(0); }
    bool hasActiveCategory() const { return activeCategory().has_value(); }
    Category qmlActiveCategory() const { return activeCategory().value_or(Category()); }
    QVariantList qmlCollapsedGroups() const;

    SettingsService *m_settings;
    TodoService m_todoService;
    ShareService m_shareService;
    std::optional<qint64> m_attachmentLimit;
    QList<TaskListListener *> m_listeners;

    QList<Todo> m_todos;
    TodoListModel *m_visibleTodos;
    CategoryListModel *m_categories;
    InvitationListModel *m_invitations;
    CalendarEventListModel *m_events;
    GroupTreeModel *m_groupTree;
    bool m_loading = false;
    // Loads on their way; loading stays true until the last of them ends.
    int m_runningLoads = 0;
    // Loads are numbered as they start; a failure of a load older than the newest success does
    // not show its error over that newer list.
    quint64 m_loadsStarted = 0;
    quint64 m_newestSucceeded = 0;
    std::optional<QString> m_error;
    // Bumped by forgetLoaded(); a load that began under another value drops its answers.
    quint64 m_session = 0;
    std::optional<std::pair<QDate, QDate>> m_eventRange;
    TodoFilter::Value m_filter = TodoFilter::All;
    std::optional<qint64> m_categoryFilter;
    // The service's versions of the lists held, named on the next load so that an unchanged
    // list is not sent again; empty until a load is applied in this session. The task list's
    // version is only named for the group filter it was read with.
    struct HeldVersions
    {
        QByteArray todos;
        std::optional<qint64> todosFilter;
        QByteArray categories;
    };
    HeldVersions m_versions;
    int m_openCount = 0;
    int m_doneCount = 0;
    int m_todayCount = 0;
    std::set<qint64> m_collapsedGroups;
};
