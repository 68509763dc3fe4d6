#include "providers/auth_provider.h"

#include "logging.h"
#include "services/api_client.h"
#include "services/api_exception.h"

#include <QPointer>

namespace {

const QString kUnreachable = QStringLiteral("Could not reach the server. Check your connection.");

} // namespace

AuthProvider::AuthProvider(ApiClient *api, QObject *parent) : QObject(parent), m_api(api), m_service(api) { }

// Every step that waits may outlive this object (it goes with the application root), so each
// checks the object is still there before touching a member.

QCoro::Task<> AuthProvider::bootstrap()
{
    QPointer<AuthProvider> self(this);
    co_await m_api->loadTokens();
    if (!self)
        co_return;
    // The status stays unknown until the profile read has settled, then changes once.
    AuthStatus status = AuthStatus::Unauthenticated;
    if (m_api->accessToken()) {
        bool refused = false;
        try {
            User user = co_await m_service.me();
            if (!self)
                co_return;
            m_user = std::move(user);
            status = AuthStatus::Authenticated;
        } catch (const ApiException &error) {
            refused = error.statusCode() == 401 || error.statusCode() == 403;
        } catch (const std::exception &error) {
            // Unreachable service: show the sign-in screen but keep the token for the next start.
            qCDebug(lcAuth) << "Could not restore the session:" << error.what();
        }
        if (!self)
            co_return;
        if (refused) {
            co_await m_api->clearTokens();
            if (!self)
                co_return;
        }
    }
    m_status = status;
    Q_EMIT changed();
}

QCoro::Task<> AuthProvider::login(QString login, QString password)
{
    co_await _run(std::move(login), std::move(password));
}

QCoro::Task<> AuthProvider::_run(QString login, QString password)
{
    QPointer<AuthProvider> self(this);
    m_busy = true;
    Q_EMIT changed();
    User user;
    try {
        user = co_await m_service.login(std::move(login), std::move(password));
    } catch (...) {
        if (self) {
            m_busy = false;
            Q_EMIT changed();
        }
        throw;
    }
    if (!self)
        co_return;
    m_user = user;
    m_status = AuthStatus::Authenticated;
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<> AuthProvider::logout()
{
    QPointer<AuthProvider> self(this);
    co_await m_service.logout();
    if (!self)
        co_return;
    m_user.reset();
    m_status = AuthStatus::Unauthenticated;
    Q_EMIT changed();
}

QCoro::Task<> AuthProvider::updateProfile(std::optional<QString> email, std::optional<QString> name,
                                          std::optional<bool> showWeekend, std::optional<QString> username,
                                          std::optional<int> weekStartsOn)
{
    QPointer<AuthProvider> self(this);
    User user = co_await m_service.updateProfile(std::move(email), std::move(name), showWeekend,
                                                 std::move(username), weekStartsOn);
    if (!self)
        co_return;
    m_user = std::move(user);
    Q_EMIT changed();
}

void AuthProvider::submitLogin(const QString &login, const QString &password)
{
    doSubmitLogin(login, password);
}

QCoro::Task<> AuthProvider::doSubmitLogin(QString login, QString password)
{
    QPointer<AuthProvider> self(this);
    QString failure;
    try {
        co_await this->login(std::move(login), std::move(password));
    } catch (const ApiException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        qCDebug(lcAuth) << "Sign-in failed:" << error.what();
        failure = kUnreachable;
    }
    if (self && !failure.isEmpty())
        Q_EMIT self->loginFailed(failure);
}

void AuthProvider::signOut()
{
    doSignOut();
}

QCoro::Task<> AuthProvider::doSignOut()
{
    // Sign-out never fails towards the person (logout() ends the local session whatever the
    // service and the store say), so there is nothing to show; an unexpected failure is logged.
    try {
        co_await logout();
    } catch (const std::exception &error) {
        qCWarning(lcAuth) << "Sign-out failed:" << error.what();
    }
}
