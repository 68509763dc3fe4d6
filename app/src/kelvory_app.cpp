#include "kelvory_app.h"

#include "config.h"
#include "palette_context.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "services/api_client.h"
#include "services/notification_service.h"
#include "services/widget_service.h"

#include <QQmlEngine>

namespace {

KelvoryApp *s_instance = nullptr;

} // namespace

KelvoryApp::KelvoryApp(ApiClient *api, SettingsService *settingsService, QObject *parent) :
    QObject(parent),
    m_api(api),
    m_auth(new AuthProvider(api, this)),
    m_settings(new SettingsProvider(settingsService, this)),
    m_todos(new TodoProvider(api, settingsService, this))
{
    Q_ASSERT(!s_instance);
    s_instance = this;

    // The settings store is read synchronously, so the stored theme mode is known before the
    // themes are installed and the first frame is drawn in it; later changes animate.
    m_settings->load();
    PaletteContext *palette = PaletteContext::instance();
    palette->setThemeMode(m_settings->themeMode());
    palette->install(buildTheme(), buildDarkTheme());
    connect(m_settings, &SettingsProvider::changed, palette,
        [this, palette] { palette->setThemeMode(m_settings->themeMode()); });

    // Whatever was loaded for a person goes when they sign out or their session ends.
    connect(m_auth, &AuthProvider::changed, m_todos, [this] {
        if (m_auth->status() == AuthStatus::Unauthenticated)
            m_todos->forgetLoaded();
    });

    m_auth->bootstrap();
}

void KelvoryApp::attachDevice(NotificationService *notifications, WidgetService *widget)
{
    m_notifications = notifications;
    m_todos->addTaskListListener(notifications);
    m_todos->addTaskListListener(widget);
    // The next person must not get the last one's reminders, nor see their tasks in the tray.
    connect(m_auth, &AuthProvider::changed, this, [this, notifications, widget, signedOut = false]() mutable {
        const bool now = m_auth->status() == AuthStatus::Unauthenticated;
        if (now && !signedOut) {
            notifications->clearAll();
            widget->update({});
        }
        signedOut = now;
    });
    connect(notifications, &NotificationService::taskActivated, this, &KelvoryApp::taskOpenRequested);
    Q_EMIT deviceAttached();
}

KelvoryApp::~KelvoryApp()
{
    s_instance = nullptr;
}

KelvoryApp *KelvoryApp::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_instance);
    QQmlEngine::setObjectOwnership(s_instance, QQmlEngine::CppOwnership);
    return s_instance;
}

QString KelvoryApp::serviceAddress() const
{
    return m_api->apiBase();
}

QString KelvoryApp::exampleEmail() const
{
    return QString::fromUtf8(AppConfig::exampleEmail);
}
