#pragma once

#include "services/device_context.h"

#include <QString>

#include <memory>

class ApiClient;
class DBusNotificationPoster;
class KelvoryApp;
class NotificationScheduler;
class NotificationService;
class QNetworkAccessManager;
class QQmlApplicationEngine;
class QQuickWindow;
class SecureStore;
class SettingsService;
class SharedStore;
class SleepWatcher;
class TimerBackgroundScheduler;
class TrayWidgetBridge;
class WidgetService;

// Everything the running application owns. Members are destroyed in reverse order of creation:
// the window first, the HTTP client last.
class KelvoryRuntime
{
public:
    KelvoryRuntime();
    ~KelvoryRuntime();

    // The main window, once loaded.
    QQuickWindow *window() const;
    // Brings the window to the front and opens an address handed to Kelvory (a widget tap
    // address such as kelvory://toggle?id=7); an empty address only brings the window forward.
    void open(const QString &address);

private:
    friend std::unique_ptr<KelvoryRuntime> startKelvory();

    void handleTap(const QString &address);
    // What a widget tap and the background refresh run with.
    DeviceContext device() const;

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<SecureStore> m_secureStore;
    std::unique_ptr<SharedStore> m_sharedStore;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<DBusNotificationPoster> m_poster;
    std::unique_ptr<NotificationScheduler> m_scheduler;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<SleepWatcher> m_sleepWatcher;
    std::unique_ptr<TrayWidgetBridge> m_tray;
    std::unique_ptr<WidgetService> m_widget;
    std::unique_ptr<TimerBackgroundScheduler> m_background;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<KelvoryApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

// Names the application (for its store folders), sets its locale and picks the controls style. Runs before the
// QApplication is created.
void prepareApplication();

// Starts the application inside the running QApplication: reminders, the tray widget and the
// background refresh, the run's HTTP client and ApiClient, the application root with its state
// objects, and the main window. Returns nothing when the main window could not be loaded.
// main() and the start-up benchmark both come here.
std::unique_ptr<KelvoryRuntime> startKelvory();
