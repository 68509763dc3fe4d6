/*
 * Handles sign-in by password and the two sign-out routes. Sign-in validates the JSON body into a
 * SignInForm, then passes login, password and the client address to checkCredentials with two
 * callbacks. The success callback issues a token bound to the app and device names inside its own
 * write transaction. The refusal callback turns the HttpError into the answer. Sign-out revokes
 * the token the request came with, and sign-out-everywhere calls revokeAllTokens for the caller's
 * user.
 */
#include "session_routes.h"

#include "authentication.h"
#include "credential_check.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/http_request.h"
#include "tokens.h"
#include "write_transaction.h"

namespace kelvory::server {

namespace {

// The app and device names a token is bound to.
constexpr int maximumClientNameLength = 200;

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
    // Missing and null both read as required, and empty text is accepted only when mayBeEmpty: app
    // may be "" but login may not. Errors are recorded rather than thrown, so every field is
    // reported at once.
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
    // Only the login is trimmed; the password is used exactly as sent, spaces included.
    form.login = requiredText(body, "login", false, errors).trimmed();
    form.password = requiredText(body, "password", false, errors);
    form.app = requiredText(body, "app", true, errors);
    form.device = requiredText(body, "device", true, errors);
    // The limit counts UTF-16 code units, because QString::size counts those.
    for (const auto &[key, value] : { std::pair { "app", &form.app }, std::pair { "device", &form.device } }) {
        if (value->size() > maximumClientNameLength)
            errors.add(QString::fromLatin1(key),
                QStringLiteral("Ensure this field has no more than %1 characters.").arg(maximumClientNameLength));
    }
    if (!errors.isEmpty())
        throw ValidationError(std::move(errors));
    return form;
}

RouteAnswer signIn(const PasswordServices &services, const RouteRequest &request)
{
    const SignInForm form = readSignInForm(jsonObjectBody(request.http));
    return checkCredentials(
        services, form.login, form.password, clientAddress(request.http),
        [&db = services.db, form](const UserRecord &user) {
            WriteTransaction transaction(db);
            const QString token = issueToken(db, user.id, form.app, form.device);
            transaction.commit();
            return jsonAnswer({ { "token", token.toStdString() } });
        },
        [](const HttpError &error) { return error.toResponse(); });
}

QHttpServerResponse signOut(const Database &db, const Caller &caller)
{
    WriteTransaction transaction(db);
    revokeToken(db, caller.tokenId);
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

void addSessionRoutes(Router &router, const PasswordServices &services)
{
    // Sign-in is added with addPublic, since the caller has no token yet; the sign-out routes need
    // one through requireToken.
    router.addPublic(Method::Post, QStringLiteral("/api/token/password/"),
        [&services](const RouteRequest &request) { return signIn(services, request); });
    const Database &db = services.db;
    router.add(Method::Post, QStringLiteral("/api/sign-out/"),
        requireToken(db, [&db](const RouteRequest &, const Caller &caller) { return signOut(db, caller); }));
    router.add(Method::Post, QStringLiteral("/api/sign-out-everywhere/"),
        requireToken(db, [&db](const RouteRequest &, const Caller &caller) {
            WriteTransaction transaction(db);
            revokeAllTokens(db, caller.userId);
            transaction.commit();
            return QHttpServerResponse(StatusCode::NoContent);
        }));
}

} // namespace kelvory::server
