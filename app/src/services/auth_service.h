#pragma once

#include "models/user.h"

#include <qcoro/qcorotask.h>

#include <optional>

class ApiClient;

// Sign-in, sign-out and the profile calls of the service.
class AuthService
{
public:
    explicit AuthService(ApiClient *api) : m_api(api) { }

    // Signs in, keeps the token and reads the profile.
    QCoro::Task<User> login(QString login, QString password);
    QCoro::Task<User> me();
    // Ends the session on the service (failures ignored) and forgets the tokens.
    QCoro::Task<> logout();
    // Sends only the given values.
    QCoro::Task<User> updateProfile(std::optional<QString> email, std::optional<QString> name,
                                    std::optional<bool> showWeekend, std::optional<QString> username,
                                    std::optional<int> weekStartsOn);

private:
    // Steps after a wait use the client only, never this object: the client outlives the
    // service, which its owner may destroy while a call is under way.
    static QCoro::Task<User> readProfile(ApiClient *api);

    ApiClient *m_api;
};
