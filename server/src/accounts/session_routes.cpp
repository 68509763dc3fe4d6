/*
 * Handles password sign-in and sign-out. Sign-in reads and checks the body into a SignInForm and
 * passes it to checkCredentials, which decides after the password check whether a token is issued
 * or an error is answered. The sign-out routes need a token. They revoke either the token the
 * request used or every token of the person, each in its own committed write transaction, and
 * answer 204.
 */
#include "accounts/session_routes.h"

#include "accounts/authentication.h"
#include "accounts/credential_check.h"
#include "accounts/tokens.h"
#include "http/body_reader.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/http_request.h"
#include "storage/write_transaction.h"

namespace kelvory::server {

namespace {

// The app and device names a token is bound to.
constexpr int maximumClientNameLength = 200;

// A sign-in body after the required-field and length checks.
struct SignInForm
{
    QString login;
    QString password;
    QString app;
    QString device;
};

// The text under `key`; records a message when it is missing or null, not a text, or empty where a
// value is needed.
QString requiredText(BodyReader &body, const char *key, bool mayBeEmpty)
{
    const BodyReader::Json *value = body.find(key);
    // A missing key and a JSON null both count as "required", and the function returns an empty
    // text.
    if (!value || value->is_null()) {
        body.refuse(key, QStringLiteral("This field is required."));
        return {};
    }
    const QString text = body.text(key, false).value_or(QString());
    // The is_string test limits the "blank" message to an actual empty string, so a value of the
    // wrong type is not also called blank.
    if (!mayBeEmpty && text.isEmpty() && value->is_string())
        body.refuse(key, QStringLiteral("This field may not be blank."));
    return text;
}

SignInForm readSignInForm(BodyReader &body)
{
    SignInForm form;
    // The login is trimmed after its blank check, but the password never is, so spaces in a
    // password count.
    form.login = requiredText(body, "login", false).trimmed();
    form.password = requiredText(body, "password", false);
    form.app = requiredText(body, "app", true);
    form.device = requiredText(body, "device", true);
    // The limit counts QString length in UTF-16 units, so a 201-character app name is refused.
    for (const auto &[key, value] : { std::pair { "app", &form.app }, std::pair { "device", &form.device } }) {
        if (value->size() > maximumClientNameLength)
            body.refuse(
                key, QStringLiteral("Ensure this field has no more than %1 characters.").arg(maximumClientNameLength));
    }
    body.finish();
    return form;
}

RouteAnswer signIn(const PasswordServices &services, const RouteRequest &request)
{
    BodyReader body(request.http);
    const SignInForm form = readSignInForm(body);
    return checkCredentials(
        services, form.login, form.password, clientAddress(request.http),
        [&db = services.db, form](const UserRecord &user) {
            // The token is issued in its own write transaction, committed before the answer is
            // built.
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
    // Only the token of this request is revoked, so other devices stay signed in.
    revokeToken(db, caller.tokenId);
    transaction.commit();
    return QHttpServerResponse(StatusCode::NoContent);
}

} // namespace

void addSessionRoutes(Router &router, const PasswordServices &services)
{
    // Sign-in is public because it is how a token is obtained. services is held by reference and
    // must outlive the router.
    router.addPublic(Method::Post, QStringLiteral("/api/token/password/"),
        [&services](const RouteRequest &request) { return signIn(services, request); });
    const Database &db = services.db;
    router.add(Method::Post, QStringLiteral("/api/sign-out/"),
        requireToken(db, [&db](const RouteRequest &, const Caller &caller) { return signOut(db, caller); }));
    router.add(Method::Post, QStringLiteral("/api/sign-out-everywhere/"),
        requireToken(db, [&db](const RouteRequest &, const Caller &caller) {
            WriteTransaction transaction(db);
            // Every token of the person is revoked, including the one this request carries.
            revokeAllTokens(db, caller.userId);
            transaction.commit();
            return QHttpServerResponse(StatusCode::NoContent);
        }));
}

} // namespace kelvory::server
