#include "startup.h"

#include "config.h"
#include "kelvory_app.h"
#include "platform/keychain_secure_store.h"
#include "platform/settings_file_store.h"
#include "services/api_client.h"
#include "services/settings_service.h"

#include <QCoreApplication>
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

std::unique_ptr<KelvoryRuntime> startKelvory()
{
    auto runtime = std::make_unique<KelvoryRuntime>();
    // One HTTP client and one ApiClient for the whole run; the tokens are loaded by the
    // session restore that the application root starts.
    runtime->m_network = std::make_unique<QNetworkAccessManager>();
    runtime->m_secureStore = std::make_unique<KeychainSecureStore>();
    runtime->m_sharedStore = std::make_unique<SettingsFileStore>();
    // The shared store also marks a session that was ended but stayed in the secure store.
    runtime->m_api = std::make_unique<ApiClient>(runtime->m_network.get(), runtime->m_secureStore.get(),
                                                 QString::fromUtf8(AppConfig::apiBase), runtime->m_sharedStore.get());
    runtime->m_settings = std::make_unique<SettingsService>(runtime->m_sharedStore.get());
    runtime->m_app = std::make_unique<KelvoryApp>(runtime->m_api.get(), runtime->m_settings.get());

    runtime->m_engine = std::make_unique<QQmlApplicationEngine>();
    // The QML module is compiled into the binary; Qt 6.4 does not look for modules in the
    // resources by default, so without this the module's files are found only next to a build.
    runtime->m_engine->addImportPath(QStringLiteral("qrc:/"));
    runtime->m_engine->load(QUrl(QStringLiteral("qrc:/Kelvory/qml/Main.qml")));
    if (!runtime->window())
        return nullptr;
    return runtime;
}
