/*
 * Serves the HTML sign-up page at the root. GET renders an empty form that keeps any invite from
 * the query. POST reads the form fields and either signs an existing account in to take an
 * invitation, when action is signin, or creates a new account. Creation checks the per-address
 * sign-up limit, validates the fields, hashes the password on the worker pool, then stores the
 * user, records the sign-up, claims any invite and answers through the sink. Each failure shows
 * the form again with what was typed, except the password.
 */
#include "accounts/signup_page.h"

#include "accounts/accounts.h"
#include "accounts/credential_check.h"
#include "accounts/login_throttle.h"
#include "accounts/passwords.h"
#include "accounts/signup_html.h"
#include "http/field_errors.h"
#include "http/http_answers.h"
#include "http/http_error.h"
#include "http/http_request.h"
#include "http/router.h"
#include "http/worker_pool.h"
#include "sharing/link_keys.h"
#include "sharing/share_store.h"
#include "storage/write_transaction.h"

#include <QUrlQuery>

namespace kelvory::server {

namespace {

QHttpServerResponse showForm(const RouteRequest &request)
{
    SignupValues values;
    // queryItemValue gives an empty text when there is no invite, which renders the plain form.
    values.invite = QUrlQuery(request.http.url()).queryItemValue(QStringLiteral("invite"));
    return htmlAnswer(signupFormHtml(values, FieldErrors()));
}

// Gives the share named by `invite` to the account; false when it is forged or no longer waiting.
bool takeOverInvite(const Database &db, qint64 userId, const QString &invite)
{
    // Without an invite there is no database work, and the answer is false.
    if (invite.isEmpty())
        return false;
    const LinkKeys keys(db);
    WriteTransaction transaction(db);
    // The transaction is committed whether or not the claim succeeded.
    const bool taken = claimInvite(db, keys, userId, invite);
    transaction.commit();
    return taken;
}

RouteAnswer signInForInvite(
    const PasswordServices &services, const RouteRequest &request, const QHash<QString, QString> &fields)
{
    SignupValues values;
    values.invite = fields.value(QStringLiteral("invite"));
    return checkCredentials(
        services, fields.value(QStringLiteral("login")).trimmed(), fields.value(QStringLiteral("password")),
        clientAddress(request.http),
        [&db = services.db, values](
            const UserRecord &user) { return htmlAnswer(inviteTakenHtml(takeOverInvite(db, user.id, values.invite))); },
        [values](const HttpError &error) {
            // A 429 gets its own line. Any other refusal shows one line whether the login was
            // unknown or the password wrong, and the error's status is passed through.
            const bool throttled = error.status() == StatusCode::TooManyRequests;
            return htmlAnswer(signupFormHtml(values, FieldErrors(),
                                  throttled ? QStringLiteral("Too many failed sign-in attempts. Try again later.")
                                            : QStringLiteral("Unable to sign in with that login and password.")),
                error.status());
        });
}

RouteAnswer signUp(const PasswordServices &services, const RouteRequest &request, const QHash<QString, QString> &fields)
{
    const SignupValues values { fields.value(QStringLiteral("email")), fields.value(QStringLiteral("username")),
        fields.value(QStringLiteral("name")), fields.value(QStringLiteral("invite")) };
    const QString password = fields.value(QStringLiteral("password"));
    // The key is the client's address, built the same way as for sign-in throttling.
    const QString from = LoginThrottle::addressKey(clientAddress(request.http));
    const LoginThrottle throttle(services.db, services.options.throttleWindow, services.options.now);
    // Checked before validation and hashing, so an address at its limit gets 429 without costing a
    // hash. A non-empty retryAfter means the address already has maxSignups sign-ups in the
    // window.
    if (throttle.retryAfter(LoginThrottle::addressSignups(from), services.options.maxSignups)) {
        FieldErrors errors;
        errors.add(QStringLiteral("email"), QStringLiteral("Too many accounts were made from here. Try again later."));
        return htmlAnswer(signupFormHtml(values, errors), StatusCode::TooManyRequests);
    }
    UserRecord user;
    try {
        // Validation errors are rendered at once with 400, before any hashing.
        user = checkNewUser(services.db, values.email, values.username, values.name, password);
    } catch (const ValidationError &error) {
        return htmlAnswer(signupFormHtml(values, error.errors()), StatusCode::BadRequest);
    }
    // The answer is produced later. Everything the callbacks need is captured by value except
    // services, which must outlive the request.
    return RouteAnswer::later([&services, user, values, password, from](AnswerSink sink) {
        // The password is copied into the pool job, and the hash it returns arrives in the second
        // callback.
        services.pool.run([password] { return hashPassword(password); },
            [&services, user, values, from, sink](QString hash) mutable {
                user.passwordHash = std::move(hash);
                sink(answerOrRefusal(
                    [&] {
                        try {
                            // Storing can still throw a ValidationError, which is shown as a 400
                            // form like checkNewUser's errors.
                            const qint64 userId = storeNewUser(services.db, user);
                            const LoginThrottle throttle(
                                services.db, services.options.throttleWindow, services.options.now);
                            WriteTransaction transaction(services.db);
                            // Recorded only after the store succeeded, in its own transaction, so
                            // refused attempts do not use up the address's quota.
                            throttle.record({ LoginThrottle::addressSignups(from) });
                            transaction.commit();
                            // The result is ignored, and the done page is shown whether or not the
                            // invite was still open.
                            takeOverInvite(services.db, userId, values.invite);
                        } catch (const ValidationError &error) {
                            return htmlAnswer(signupFormHtml(values, error.errors()), StatusCode::BadRequest);
                        }
                        return htmlAnswer(signupDoneHtml(values.username.trimmed()));
                    },
                    QStringLiteral("sign-up")));
            });
    });
}

} // namespace

void addSignupPage(Router &router, const PasswordServices &services)
{
    router.addPublic(Method::Get, QStringLiteral("/"), [](const RouteRequest &request) { return showForm(request); });
    router.addPublic(Method::Post, QStringLiteral("/"), [&services](const RouteRequest &request) {
        const QHash<QString, QString> fields = formFields(request.http);
        // Only action=signin takes the sign-in path; any other value, or none, means sign-up.
        if (fields.value(QStringLiteral("action")) == QLatin1String("signin"))
            return signInForInvite(services, request, fields);
        return signUp(services, request, fields);
    });
}

} // namespace kelvory::server
