#include "views/todo_list_screen_state.h"

#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "views/first_frame.h"
#include "views/view_resolution.h"

namespace {

// The range of calendar events the screen keeps: three weeks back, about six weeks ahead.
constexpr qint64 eventsBackSeconds = 21 * 24 * 3600;
constexpr qint64 eventsAheadSeconds = 45 * 24 * 3600;

} // namespace

// m_now starts at construction so resolve has a moment before the first tick. The timer is a
// child, so it is deleted with this object.
TodoListScreenState::TodoListScreenState(QObject *parent) :
    QObject(parent), m_timer(new QTimer(this)), m_now(QDateTime::currentDateTime())
{
    connect(m_timer, &QTimer::timeout, this, &TodoListScreenState::tick);
}

void TodoListScreenState::setScreen(QQuickItem *screen)
{
    if (m_screen == screen)
        return;
    m_screen = screen;
    Q_EMIT screenChanged();
}

void TodoListScreenState::setTodos(TodoProvider *todos)
{
    if (m_todos == todos)
        return;
    // Drops every connection from the old provider to this object before connecting the new one.
    if (m_todos)
        disconnect(m_todos, nullptr, this, nullptr);
    m_todos = todos;
    if (m_todos)
        connect(m_todos, &TodoProvider::visibleTodosChanged, this, &TodoListScreenState::resolve);
    Q_EMIT todosChanged();
    resolve();
}

void TodoListScreenState::setSettings(SettingsProvider *settings)
{
    if (m_settings == settings)
        return;
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings)
        connect(m_settings, &SettingsProvider::changed, this, &TodoListScreenState::resolve);
    Q_EMIT settingsChanged();
    resolve();
}

void TodoListScreenState::setWeekStartsOn(int weekStartsOn)
{
    if (m_weekStartsOn == weekStartsOn)
        return;
    m_weekStartsOn = weekStartsOn;
    Q_EMIT weekStartsOnChanged();
    resolve();
}

void TodoListScreenState::setForeground(bool foreground)
{
    if (m_foreground == foreground)
        return;
    m_foreground = foreground;
    Q_EMIT foregroundChanged();
    // Before start() has run, only the flag changes; start() reads it later.
    if (!m_started)
        return;
    if (foreground)
        reload();
    else
        stopPolling();
}

void TodoListScreenState::setPollInterval(int milliseconds)
{
    if (m_pollInterval == milliseconds)
        return;
    // A running timer keeps its old interval until startPolling runs again.
    m_pollInterval = milliseconds;
    Q_EMIT pollIntervalChanged();
}


void TodoListScreenState::componentComplete()
{
    // Without a screen item, start() is never called from here.
    if (m_screen)
        afterFirstFrame(m_screen, this, [this] { start(); });
}

void TodoListScreenState::start()
{
    // Without a provider, start returns without marking itself started, so a later call can still
    // begin loading.
    if (m_started || !m_todos)
        return;
    m_started = true;
    m_todos->requestLoad();
    m_todos->loadCollapsedGroups();
    loadEvents();
    if (m_foreground)
        startPolling();
}

void TodoListScreenState::pickView(ViewChoice::Value choice)
{
    if (m_viewOverride == choice)
        return;
    // From now on the override wins over the settings' default view.
    m_viewOverride = choice;
    resolve();
}

void TodoListScreenState::reload()
{
    if (!m_todos)
        return;
    setNow(QDateTime::currentDateTime());
    m_todos->requestLoad();
    loadEvents();
    if (m_foreground)
        startPolling();
}

void TodoListScreenState::tick()
{
    if (!m_todos)
        return;
    ++m_ticks;
    setNow(QDateTime::currentDateTime());
    m_todos->requestLoad();
    // Events reload on ticks whose count is a multiple of eventsEveryNthTick. The count restarts
    // at 0 in startPolling, so the first event reload comes that many ticks after a restart.
    if (m_ticks % eventsEveryNthTick == 0)
        loadEvents();
}

void TodoListScreenState::startPolling()
{
    m_ticks = 0;
    // Restarts the timer even if it is already running, and always announces polling.
    m_timer->start(m_pollInterval);
    Q_EMIT pollingChanged();
}

void TodoListScreenState::stopPolling()
{
    // Announces only a real stop.
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    Q_EMIT pollingChanged();
}

void TodoListScreenState::loadEvents()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The window is 21 days back and 45 days ahead of the clock at call time, not of m_now.
    // Callers check m_todos first.
    m_todos->requestEvents(now.addSecs(-eventsBackSeconds), now.addSecs(eventsAheadSeconds));
}

void TodoListScreenState::setNow(const QDateTime &now)
{
    m_now = now;
    // Emitted on every call, even when the moment matches the old one, and resolve follows.
    Q_EMIT nowChanged();
    resolve();
}

void TodoListScreenState::resolve()
{
    const QList<Todo> visible = m_todos ? m_todos->visibleTodos() : QList<Todo>();
    // The override comes first, then the settings' default; with neither, ViewChoice::defaultValue
    // is used.
    const ViewChoice::Value choice
        = m_viewOverride.value_or(m_settings ? m_settings->defaultView() : ViewChoice::defaultValue);
    const QString view = resolveView(choice, visible, m_now, m_weekStartsOn);
    if (choice == m_resolvedChoice && view == m_resolvedView)
        return;
    m_resolvedChoice = choice;
    m_resolvedView = view;
    Q_EMIT viewChanged();
}
