#pragma once

#include <memory>

class ApiClient;
class KelvoryApp;
class QNetworkAccessManager;
class QQmlApplicationEngine;
class QQuickWindow;
class SecureStore;
class SettingsService;
class SharedStore;

// Everything the running application owns. Members are destroyed in reverse order of creation:
// the window first, the HTTP client last.
class KelvoryRuntime
{
public:
    KelvoryRuntime();
    ~KelvoryRuntime();

    // The main window, once loaded.
    QQuickWindow *window() const;

private:
    friend std::unique_ptr<KelvoryRuntime> startKelvory();

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<SecureStore> m_secureStore;
    std::unique_ptr<SharedStore> m_sharedStore;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<KelvoryApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

// Names the application (for its store folders), sets its locale and picks the controls style. Runs before the
// QGuiApplication is created.
void prepareApplication();

// Starts the application inside the running QGuiApplication: the run's HTTP client and
// ApiClient, the application root with its state objects, and the main window. Returns nothing
// when the main window could not be loaded. main() and the start-up benchmark both come here.
std::unique_ptr<KelvoryRuntime> startKelvory();
