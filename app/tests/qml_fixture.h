#pragma once

#include "recording_server.h"

#include "kelvory_app.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "services/api_client.h"
#include "services/settings_service.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QVariantMap>

#include <memory>

// The application root over a recording server and in-memory stores, for Qt Quick tests.
// QML reaches the controls as the singleton Fixture of the module KelvoryTest.
class QmlFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int requestCount READ requestCount NOTIFY requestCountChanged)

public:
    QmlFixture();
    ~QmlFixture() override;

    // Answers the next sign-in with this status and body.
    Q_INVOKABLE void answerSignIn(int status, const QString &body);
    // Sign-in answers wait until release().
    Q_INVOKABLE void hold() { m_server.hold(); }
    Q_INVOKABLE void release() { m_server.release(); }
    int requestCount() const { return int(m_server.requests().size()); }
    // The JSON body of the last request, parsed.
    Q_INVOKABLE QVariantMap lastBody() const;

Q_SIGNALS:
    void requestCountChanged();

private:
    RecordingServer m_server;
    QNetworkAccessManager m_network;
    MemorySecureStore m_secureStore;
    MemorySharedStore m_sharedStore;
    ApiClient m_api;
    SettingsService m_settings;
    std::unique_ptr<KelvoryApp> m_app;
};
