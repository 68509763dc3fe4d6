#pragma once

#include "services/setting_choices.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SettingsProvider;
class TodoProvider;

// The main screen's own state: it keeps the task state fresh while the screen is shown (a load
// after the first frame, then every poll interval, calendar events every fourth time; paused
// while the window is in the background, reloaded when it returns) and resolves which view the
// screen shows. Lives inside the screen, so polling ends with it.
class TodoListScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/settings_provider.h")
    Q_MOC_INCLUDE("providers/todo_provider.h")
    Q_PROPERTY(QQuickItem *screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(TodoProvider *todos READ todos WRITE setTodos NOTIFY todosChanged)
    Q_PROPERTY(SettingsProvider *settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(int weekStartsOn READ weekStartsOn WRITE setWeekStartsOn NOTIFY weekStartsOnChanged)
    Q_PROPERTY(bool foreground READ foreground WRITE setForeground NOTIFY foregroundChanged)
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)
    Q_PROPERTY(bool polling READ polling NOTIFY pollingChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(ViewChoice::Value viewChoice READ viewChoice NOTIFY viewChanged)
    Q_PROPERTY(QString resolvedView READ resolvedView NOTIFY viewChanged)

public:
    static constexpr int defaultPollInterval = 15000;
    static constexpr int eventsEveryNthTick = 4;

    explicit TodoListScreenState(QObject *parent = nullptr);

    QQuickItem *screen() const { return m_screen; }
    void setScreen(QQuickItem *screen);
    TodoProvider *todos() const { return m_todos; }
    void setTodos(TodoProvider *todos);
    SettingsProvider *settings() const { return m_settings; }
    void setSettings(SettingsProvider *settings);
    int weekStartsOn() const { return m_weekStartsOn; }
    void setWeekStartsOn(int weekStartsOn);
    // False while the window is minimised or hidden: polling pauses.
    bool foreground() const { return m_foreground; }
    void setForeground(bool foreground);
    int pollInterval() const { return m_pollInterval; }
    void setPollInterval(int milliseconds);
    bool polling() const { return m_timer->isActive(); }
    // The moment the screen draws against, renewed at every tick.
    QDateTime now() const { return m_now; }
    // The view picked on the view bar during this visit, or the settings' default view.
    ViewChoice::Value viewChoice() const { return m_resolvedChoice; }
    // "list", "week" or "day".
    QString resolvedView() const { return m_resolvedView; }

    void classBegin() override { }
    void componentComplete() override;

    // Loads tasks, folded groups and events, and starts polling. Runs once, after the screen's
    // first frame.
    Q_INVOKABLE void start();
    // Picks a view for this visit; the stored default view stays as it is.
    Q_INVOKABLE void pickView(ViewChoice::Value choice);
    // Loads tasks and events now, and polls on from here.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void screenChanged();
    void todosChanged();
    void settingsChanged();
    void weekStartsOnChanged();
    void foregroundChanged();
    void pollIntervalChanged();
    void pollingChanged();
    void nowChanged();
    void viewChanged();

private:
    void tick();
    void startPolling();
    void stopPolling();
    void loadEvents();
    void setNow(const QDateTime &now);
    void resolve();

    QPointer<QQuickItem> m_screen;
    QPointer<TodoProvider> m_todos;
    QPointer<SettingsProvider> m_settings;
    int m_weekStartsOn = 1;
    bool m_foreground = true;
    bool m_started = false;
    int m_pollInterval = defaultPollInterval;
    // A child, so that tests can find it and drive the ticks.
    QTimer *m_timer;
    int m_ticks = 0;
    QDateTime m_now;
    std::optional<ViewChoice::Value> m_viewOverride;
    ViewChoice::Value m_resolvedChoice = ViewChoice::defaultValue;
    QString m_resolvedView = ViewChoice::key(ViewChoice::List);
};
