#include "session_routes.h"

#include "authentication.h"
#include "field_errors.h"
#include "http_answers.h"
#include "http_error.h"
#include "http_request.h"
#include "login_throttle.h"
#include "passwords.h"
#include "server_options.h"
#include "tokens.h"
#include "users.h"
#include "write_transaction.h"

namespace kelvory::server {

namespace {

struct SignInForm
{
    QString login;
    QString password;
    QString app;
    QString device;
};

// The text under `key`; records a message when it is missing, not a text, or empty where a value
// is needed.
QString requiredText(const nlohmann::ordered_json &body, const char *key, bool mayBeEmpty, FieldErrors &errors)
{
    const QString field = QString::fromLatin1(key);
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) {
        errors.add(field, QStringLiteral("This field is required."));
        return {};
    }
    if (!it->is_string()) {
        errors.add(field, QStringLiteral("Not a valid string."));
        return {};
    }
    QString value = QString::fromStdString(it->get<std::string>());
    if (!mayBeEmpty && value.isEmpty())
        errors.add(field, QStringLiteral("This field may not be blank."));
    return value;
}

SignInForm readSignInForm(const nlohmann::ordered_json &body)
{
    FieldErrors errors;
    SignInForm form;
    form.login = requiredText(body, "login", false, errors).trimmed();
    form.password = requiredText(body, "password", false, errors);
    form.app = requiredText(body, "app", true, errors);
    form.device = requiredText(body, "device", true, errors);
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    return form;
}

QHttpServerResponse signIn(const Database &db, const ServerOptions &options, const RouteRequest &request)
{
    const SignInForm form = readSignInForm(jsonObjectBody(request.http));
    const std::optional<UserRecord> user = findUserByLogin(db, form.login);
    const QStringList subjects { user ? LoginThrottle::accountSubject(user->id)
                                      : LoginThrottle::unknownLoginSubject(form.login),
        LoginThrottle::addressSubject(clientAddress(request.http)) };

    const LoginThrottle throttle(db, options.maxFailures, options.throttleWindow, options.now);
    if (const auto wait = throttle.retryAfter(subjects)) {
        throw HttpError(StatusCode::TooManyRequests, throttledMessage(*wait))
            .withHeader("Retry-After", QByteArray::number(static_cast<qint64>(wait->count())));
    }

    bool accepted = false;
    if (user)
        accepted = verifyPassword(user->passwordHash, form.password);
    else
        verifyAgainstDummyHash(form.password);

    WriteTransaction transaction(db);
    if (!accepted) {
        throttle.recordFailure(subjects);
        transaction.commit();
        throw HttpError(StatusCode::BadRequest, QStringLiteral("Unable to log in with the provided credentials."));
    }
    const QString token = issueToken(db, user->id, form.app, form.device);
    transaction.commit();
    return jsonAnswer({ { "token", token.toStdString() } });
}

QHttpServerResponse signOut(const Database &db, const Caller &caller)
{
    WriteTransaction transaction(db);
    revokeToken(db, caller.tokenId);
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

void addSessionRoutes(Router &router, const Database &db, const ServerOptions &options)
{
    router.add(Method::Post, QStringLiteral("/api/token/password/"),
        [&db, options](const RouteRequest &request) { return signIn(db, options, request); });
    router.add(Method::Post, QStringLiteral("/api/sign-out/"),
        requireToken(db, [&db](const RouteRequest &, const Caller &caller) { return signOut(db, caller); }));
}

} // namespace kelvory::server
