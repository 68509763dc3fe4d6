#pragma once

#include "recording_server.h"

#include "kelvory_app.h"
#include "models/todo.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "services/api_client.h"
#include "services/settings_service.h"

#include <QAccessible>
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

    // Answers what is held and lets the calls on their way end.
    void settle();
    // Forgets routes, requests and what the task state loaded, and resets its filter.
    Q_INVOKABLE void reset();
    // Answers method and path with this status and JSON body from now on.
    Q_INVOKABLE void answer(const QString &method, const QString &path, int status, const QString &body);
    // Answers the three lists a load asks for.
    Q_INVOKABLE void serveLists(const QString &todos, const QString &categories, const QString &invitations);
    // Every request so far as "METHOD path".
    Q_INVOKABLE QStringList requestLog() const;
    // A task read from its JSON, as the service would send it.
    Q_INVOKABLE Todo todo(const QString &json) const;
    // A text kept in the shared settings store, or "" when none is.
    Q_INVOKABLE QString storedText(const QString &key);
    // A value kept in the shared settings store whatever its type; undefined when none is.
    Q_INVOKABLE QVariant storedValue(const QString &key);
    // How many writes the shared settings store has taken so far.
    Q_INVOKABLE int storeWrites() const { return m_sharedStore.writeCount(); }
    // Tells the application that a screen reader starts or stops reading it, as the
    // accessibility bridge does.
    Q_INVOKABLE void setScreenReaderActive(bool active) { QAccessible::setActive(active); }
    // Every object below `parent` (at any depth) with this object name.
    Q_INVOKABLE QList<QObject *> childrenNamed(QObject *parent, const QString &name) const
    {
        return parent->findChildren<QObject *>(name);
    }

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
