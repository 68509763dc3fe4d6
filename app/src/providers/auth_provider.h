#pragma once

#include "models/user.h"
#include "providers/auth_status.h"
#include "services/auth_service.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class ApiClient;

// The session state the whole application observes: restoring it at start, signing in and out,
// and the person's profile.
class AuthProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by KelvoryApp")
    Q_PROPERTY(AuthStatus status READ status NOTIFY changed)
    Q_PROPERTY(User user READ user NOTIFY changed)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit AuthProvider(ApiClient *api, QObject *parent = nullptr);

    AuthStatus status() const { return m_status; }
    User user() const { return m_user.value_or(User()); }
    bool hasUser() const { return m_user.has_value(); }
    bool busy() const { return m_busy; }
    ApiClient *api() const { return m_api; }

    // Restores the stored session; settles status to authenticated or unauthenticated.
    QCoro::Task<> bootstrap();
    // Signs in; throws what the service call throws.
    QCoro::Task<> login(QString login, QString password);
    QCoro::Task<> logout();
    QCoro::Task<> updateProfile(std::optional<QString> email, std::optional<QString> name,
                                std::optional<bool> showWeekend, std::optional<QString> username,
                                std::optional<int> weekStartsOn);

    // For the sign-in screen: signs in and reports a failure as a message fit to show.
    Q_INVOKABLE void submitLogin(const QString &login, const QString &password);
    Q_INVOKABLE void signOut();

Q_SIGNALS:
    void changed();
    void loginFailed(const QString &message);

private:
    QCoro::Task<> _run(QString login, QString password);
    QCoro::Task<> doSubmitLogin(QString login, QString password);
    QCoro::Task<> doSignOut();

    ApiClient *m_api;
    AuthService m_service;
    AuthStatus m_status = AuthStatus::Unknown;
    std::optional<User> m_user;
    bool m_busy = false;
};
