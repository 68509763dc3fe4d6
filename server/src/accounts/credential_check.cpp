/*
 * Checks a sign-in attempt against the throttling limits and the stored password hash, and answers
 * later. checkCredentials refuses at once with 429 when any limit is reached. Otherwise it returns
 * a deferred answer that may first wait, then verifies the password on the worker pool. It then
 * records the failure or success in a write transaction and hands the result of accepted or
 * refused to the sink.
 */
#include "accounts/credential_check.h"

#include "accounts/login_throttle.h"
#include "accounts/passwords.h"
#include "http/http_error.h"
#include "http/router.h"
#include "http/worker_pool.h"
#include "storage/write_transaction.h"

#include <QTimer>

namespace kelvory::server {

namespace {

HttpError throttled(std::chrono::seconds wait)
{
    // Retry-After carries the wait in whole seconds.
    return HttpError(StatusCode::TooManyRequests, throttledMessage(wait))
        .withHeader("Retry-After", QByteArray::number(static_cast<qint64>(wait.count())));
}

} // namespace

RouteAnswer checkCredentials(const PasswordServices &services, const QString &login, const QString &password,
    const QHostAddress &address, std::function<QHttpServerResponse(const UserRecord &)> accepted,
    std::function<QHttpServerResponse(const HttpError &)> refused)
{
    const Database &db = services.db;
    const ServerOptions &options = services.options;
    const std::optional<UserRecord> user = findUserByLogin(db, login);
    const QString account = LoginThrottle::accountKey(user ? std::optional(user->id) : std::nullopt, login);
    const QString from = LoginThrottle::addressKey(address);
    const LoginThrottle throttle(db, options.throttleWindow, options.now);

    std::optional<std::chrono::seconds> wait;
    // Each subject is checked against its own limit, and the longest wait wins: 30 s for the pair
    // and 120 s for the address give 120 s.
    for (const auto &[subject, limit] : { std::pair { LoginThrottle::pairFailures(account, from), options.maxFailures },
             std::pair { LoginThrottle::addressFailures(from), options.maxAddressFailures },
             std::pair { LoginThrottle::accountSuccesses(account), options.maxSignIns } }) {
        if (const auto subjectWait = throttle.retryAfter(subject, limit))
            wait = std::max(wait.value_or(std::chrono::seconds(0)), *subjectWait);
    }
    if (wait)
        return refused(throttled(*wait));
    // Failures counted on the account alone never refuse a sign-in; at or above
    // slowAccountFailures they only delay the check by slowSignInDelay.
    const auto delay = throttle.count(LoginThrottle::accountFailures(account)) >= options.slowAccountFailures
        ? options.slowSignInDelay
        : std::chrono::milliseconds(0);

    // Everything the deferred work needs is captured by value, since it runs after this function
    // returns. services is captured by reference and must outlive the deferred work.
    return RouteAnswer::later([&services, user, account, from, password, delay, accepted, refused](AnswerSink sink) {
        const QString storedHash = user ? user->passwordHash : QString();
        auto conclude = [&services, user, account, from, accepted, refused, sink](bool matches) {
            sink(answerOrRefusal(
                [&] {
                    const LoginThrottle throttle(services.db, services.options.throttleWindow, services.options.now);
                    WriteTransaction transaction(services.db);
                    if (!matches) {
                        // A wrong password counts against the pair, the account and the address,
                        // which feed the limits and the slowdown above.
                        throttle.record({ LoginThrottle::pairFailures(account, from),
                            LoginThrottle::accountFailures(account), LoginThrottle::addressFailures(from) });
                        transaction.commit();
                        return refused(HttpError(
                            StatusCode::BadRequest, QStringLiteral("Unable to log in with the provided credentials.")));
                    }
                    // A success counts toward the account's maxSignIns limit.
                    throttle.record({ LoginThrottle::accountSuccesses(account) });
                    transaction.commit();
                    return accepted(*user);
                },
                QStringLiteral("sign-in")));
        };
        auto check = [&services, storedHash, password, known = user.has_value(), conclude] {
            services.pool.run(
                [storedHash, password, known] {
                    // An unknown login still runs a hash verification before it is refused.
                    if (known)
                        return verifyPassword(storedHash, password);
                    verifyAgainstDummyHash(password);
                    return false;
                },
                conclude);
        };
        if (delay.count() > 0)
            QTimer::singleShot(delay, &services.pool, check);
        else
            check();
    });
}

} // namespace kelvory::server
