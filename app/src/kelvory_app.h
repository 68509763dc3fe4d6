#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ApiClient;
class AuthProvider;
class NotificationService;
class QJSEngine;
class QQmlEngine;
class SettingsProvider;
class SettingsService;
class TodoProvider;
class WidgetService;

// The application root: holds the run's ApiClient and the long-lived state objects that every
// screen observes. Exactly one exists while the application runs; QML reaches it as a singleton.
class KelvoryApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("providers/auth_provider.h")
    Q_MOC_INCLUDE("providers/settings_provider.h")
    Q_MOC_INCLUDE("providers/todo_provider.h")
    Q_MOC_INCLUDE("services/notification_service.h")
    Q_PROPERTY(AuthProvider *auth READ auth CONSTANT)
    Q_PROPERTY(SettingsProvider *settings READ settings CONSTANT)
    Q_PROPERTY(TodoProvider *todos READ todos CONSTANT)
    Q_PROPERTY(NotificationService *notifications READ notifications NOTIFY deviceAttached)
    Q_PROPERTY(QString serviceAddress READ serviceAddress CONSTANT)
    Q_PROPERTY(QString exampleEmail READ exampleEmail CONSTANT)

public:
    // Creates the state objects and starts restoring the session and loading the settings.
    KelvoryApp(ApiClient *api, SettingsService *settingsService, QObject *parent = nullptr);
    ~KelvoryApp() override;

    static KelvoryApp *create(QQmlEngine *, QJSEngine *);

    ApiClient *api() const { return m_api; }
    AuthProvider *auth() const { return m_auth; }
    SettingsProvider *settings() const { return m_settings; }
    TodoProvider *todos() const { return m_todos; }
    NotificationService *notifications() const { return m_notifications; }

    // Hands every loaded task list to the reminders and the widget, and clears both when the
    // person signs out. Runs without them (tests, benchmarks) until this is called.
    void attachDevice(NotificationService *notifications, WidgetService *widget);
    QString serviceAddress() const;
    QString exampleEmail() const;

Q_SIGNALS:
    void deviceAttached();
    // A reminder of this task was clicked: the screens show the task.
    void taskOpenRequested(qint64 taskId);

private:
    ApiClient *m_api;
    AuthProvider *m_auth;
    SettingsProvider *m_settings;
    TodoProvider *m_todos;
    NotificationService *m_notifications = nullptr;
};
