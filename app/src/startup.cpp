#include "startup.h"

#include "close_to_tray.h"
#include "config.h"
#include "kelvory_app.h"
#include "logging.h"
#include "platform/dbus_notification_poster.h"
#include "platform/keychain_secure_store.h"
#include "platform/notification_scheduler.h"
#include "platform/settings_file_store.h"
#include "platform/sleep_watcher.h"
#include "platform/timer_background_scheduler.h"
#include "platform/tray_widget_bridge.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "services/api_client.h"
#include "services/background_refresh.h"
#include "services/notification_service.h"
#include "services/settings_service.h"
#include "services/widget_interaction.h"
#include "services/widget_service.h"

#include <QApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

KelvoryRuntime::KelvoryRuntime() = default;
KelvoryRuntime::~KelvoryRuntime() = default;

QQuickWindow *KelvoryRuntime::window() const
{
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvory"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvory"));
    // The application runs in English (United States) only: dates, times and numbers follow it
    // whatever the system's locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

namespace {

// Ticks off the tapped task, then has the window's own list catch up with it.
QCoro::Task<> tapThenReload(QUrl address, DeviceContext context, QPointer<TodoProvider> todos)
{
    co_await widgetInteractionCallback(address, context);
    if (todos)
        todos->requestLoad();
}

} // namespace

void KelvoryRuntime::open(const QString &address)
{
    if (QQuickWindow *shown = window()) {
        shown->show();
        shown->raise();
        shown->requestActivate();
    }
    if (!address.isEmpty())
        handleTap(address);
}

void KelvoryRuntime::handleTap(const QString &address)
{
    const QUrl url(address);
    if (url.scheme() != u"kelvory")
        return;
    tapThenReload(url, device(), m_app->todos());
}

DeviceContext KelvoryRuntime::device() const
{
    return {m_secureStore.get(), m_sharedStore.get(), QString::fromUtf8(AppConfig::apiBase), m_widget.get(),
            m_notifications.get()};
}

std::unique_ptr<KelvoryRuntime> startKelvory()
{
    auto runtime = std::make_unique<KelvoryRuntime>();
    KelvoryRuntime &r = *runtime;
    r.m_secureStore = std::make_unique<KeychainSecureStore>();
    r.m_sharedStore = std::make_unique<SettingsFileStore>();
    r.m_settings = std::make_unique<SettingsService>(r.m_sharedStore.get());

    // Reminders: an in-process scheduler posting to the desktop's notification service.
    r.m_poster = std::make_unique<DBusNotificationPoster>();
    r.m_scheduler = std::make_unique<NotificationScheduler>(r.m_poster.get());
    r.m_notifications = std::make_unique<NotificationService>(r.m_scheduler.get(), r.m_settings.get());
    r.m_notifications->init();
    r.m_sleepWatcher = std::make_unique<SleepWatcher>();
    QObject::connect(r.m_sleepWatcher.get(), &SleepWatcher::resumed, r.m_scheduler.get(),
                     &NotificationScheduler::checkClock);

    // The widget (the tray) and the background refresh share only the stores with the window.
    r.m_tray = std::make_unique<TrayWidgetBridge>(r.m_sharedStore.get());
    r.m_widget = std::make_unique<WidgetService>(r.m_sharedStore.get(), r.m_settings.get(), r.m_tray.get());
    r.m_background = std::make_unique<TimerBackgroundScheduler>();
    initBackgroundRefresh(*r.m_background, r.device());
    try {
        r.m_tray->setTapHandler([&r](const QUrl &address) { r.handleTap(address.toString()); });
    } catch (const WidgetError &error) {
        qCDebug(lcStartup).noquote() << "Widget interactivity unavailable: " + QString::fromUtf8(error.what());
    }

    // One HTTP client and one ApiClient for the whole run; the tokens are loaded by the
    // session restore that the application root starts.
    r.m_network = std::make_unique<QNetworkAccessManager>();
    // The shared store also marks a session that was ended but stayed in the secure store.
    r.m_api = std::make_unique<ApiClient>(r.m_network.get(), r.m_secureStore.get(), QString::fromUtf8(AppConfig::apiBase),
                                         r.m_sharedStore.get());
    r.m_app = std::make_unique<KelvoryApp>(r.m_api.get(), r.m_settings.get());
    r.m_app->attachDevice(r.m_notifications.get(), r.m_widget.get());
    QObject::connect(r.m_app->settings(), &SettingsProvider::widgetSettingsChanged, r.m_app.get(),
                     [&r] { r.m_widget->refresh(); });

    r.m_engine = std::make_unique<QQmlApplicationEngine>();
    // The QML module is compiled into the binary; Qt 6.4 does not look for modules in the
    // resources by default, so without this the module's files are found only next to a build.
    r.m_engine->addImportPath(QStringLiteral("qrc:/"));
    r.m_engine->load(QUrl(QStringLiteral("qrc:/Kelvory/qml/Main.qml")));
    QQuickWindow *window = r.window();
    if (!window)
        return nullptr;

    QObject::connect(r.m_app.get(), &KelvoryApp::taskOpenRequested, window, [&r] { r.open({}); });
    QObject::connect(r.m_tray.get(), &TrayWidgetBridge::openRequested, window, [&r] { r.open({}); });
    QObject::connect(r.m_tray.get(), &TrayWidgetBridge::quitRequested, qApp, &QCoreApplication::quit);
    // Closing the window keeps Kelvory in the tray while reminders wait, if the person wants that.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    new CloseToTray(window, [&r] {
        return r.m_settings->keepInTray() && r.m_tray->available() && r.m_scheduler->pendingCount() > 0;
    });
    return runtime;
}
