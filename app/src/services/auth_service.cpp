/*
 * Implements the account calls of AuthService on top of ApiClient. Sign-in posts the trimmed
 * login, the password, and the app and device names without a bearer token, keeps the returned
 * token, then reads the profile. Sign-out asks the service to end the session and always forgets
 * the tokens locally. A profile edit sends a PATCH that holds only the fields given. Any call
 * whose answer is empty throws FormatError instead of building a User from nothing.
 */
#include "services/auth_service.h"

#include "config.h"
#include "logging.h"
#include "models/json_read.h"
#include "services/api_client.h"

namespace {

// QString::toStdString yields UTF-8, and nlohmann::json stores that text unchanged.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

QCoro::Task<User> AuthService::login(QString login, QString password)
{
    nlohmann::ordered_json body;
    // Only the login is trimmed, so spaces at either end of the password reach the service exactly
    // as typed.
    body["login"] = utf8(login.trimmed());
    body["password"] = utf8(password);
    body["app"] = AppConfig::appName;
    body["device"] = AppConfig::deviceName;
    ApiClient *api = m_api;
    // auth is false because no token is held yet; this call is what produces one.
    const JsonDocument answer = co_await api->postAccount(QStringLiteral("/token/password/"), false, body);
    if (!answer.hasValue())
        throw FormatError("the sign-in answer is empty");
    const QString token = json::requiredText(json::requireObject(answer.root()), "token");
    // The token is kept before the profile is read, so the GET that follows can carry it.
    co_await api->saveTokens(token);
    co_return co_await readProfile(api);
}

QCoro::Task<User> AuthService::me()
{
    return readProfile(m_api);
}

QCoro::Task<User> AuthService::readProfile(ApiClient *api)
{
    const JsonDocument answer = co_await api->get(QStringLiteral("/auth/me/"));
    if (!answer.hasValue())
        throw FormatError("the profile answer is empty");
    co_return User::fromJson(answer.root());
}

QCoro::Task<> AuthService::logout()
{
    ApiClient *api = m_api;
    try {
        co_await api->postAccount(QStringLiteral("/sign-out/"));
    } catch (const std::exception &error) {
        // The local session ends whatever the service says.
        qCDebug(lcAuth) << "Sign-out request failed:" << error.what();
    }
    // Runs whether the sign-out request succeeded or threw, because the catch above swallows every
    // std::exception.
    co_await api->clearTokens();
}

QCoro::Task<User> AuthService::updateProfile(std::optional<QString> email, std::optional<QString> name,
                                             std::optional<bool> showWeekend, std::optional<QString> username,
                                             std::optional<int> weekStartsOn)
{
    auto body = nlohmann::ordered_json::object();
    if (name)
        body["name"] = utf8(*name);
    if (username)
        body["username"] = utf8(*username);
    if (email)
        body["email"] = utf8(*email);
    if (weekStartsOn)
        body["week_starts_on"] = *weekStartsOn - 1;
    if (showWeekend)
        body["show_weekend"] = *showWeekend;
    const JsonDocument answer = co_await m_api->patch(QStringLiteral("/auth/me/"), body);
    if (!answer.hasValue())
        throw FormatError("the profile answer is empty");
    co_return User::fromJson(answer.root());
}
