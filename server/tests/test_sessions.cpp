// Sign-in, session tokens, throttling and sign-out over HTTP.

#include "support/service_fixture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

using kelvory::server::ServerOptions;
using Json = nlohmann::ordered_json;

namespace {

// Tests password sign-in, token handling and sign-out through the HTTP service. Tests that do not
// depend on counting failures share one fixture whose limits are raised to 1000, so earlier
// attempts cannot lock out later ones. Throttling tests each build a fresh fixture from lowLimits,
// usually with one account, and drive it from chosen loopback addresses. The rows compare status
// codes, exact bodies, headers, stored database rows and timings, so they pin down what clients
// observe and what is kept.
const QString tokenPath = QStringLiteral("/api/token/password/");
// One message for every credential failure, so a reply never reveals whether the login exists.
const QByteArray wrongCredentials = R"({"detail":"Unable to log in with the provided credentials."})";

// Every failure limit is set to 3, so the fourth attempt is the first that can be throttled; the
// window defaults to 15 minutes, which the 429 message and Retry-After reflect.
ServerOptions lowLimits(std::chrono::seconds window = std::chrono::minutes(15))
{
    ServerOptions options;
    options.maxFailures = 3;
    options.maxAddressFailures = 3;
    options.slowAccountFailures = 3;
    // Delay applied once a login's failures reach slowAccountFailures; the tests measure at least
    // 400 ms to detect it.
    options.slowSignInDelay = std::chrono::milliseconds(400);
    options.throttleWindow = window;
    return options;
}

// Builds 127.0.0.N, so tests can stand in for different client addresses on one machine.
QHostAddress loopback(int last)
{
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(last));
}

} // namespace

class SessionsTest : public QObject
{
    Q_OBJECT

private:
    // Ann's service for the tests that do not count failures (hashing is slow on purpose, so
    // accounts are made once); the throttling tests make their own.
    std::unique_ptr<ServiceFixture> m_shared;

private Q_SLOTS:
    void initTestCase()
    {
        ServerOptions unthrottled;
        // Limits high enough that no run of these tests reaches them, leaving the shared fixture
        // unthrottled.
        unthrottled.maxFailures = 1000;
        unthrottled.maxAddressFailures = 1000;
        unthrottled.slowAccountFailures = 1000;
        unthrottled.maxSignIns = 1000;
        m_shared = std::make_unique<ServiceFixture>(unthrottled);
        m_shared->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
    }

    // Logins match e-mail addresses case-insensitively and are trimmed of padding; user names and
    // passwords are case-sensitive.
    void signInAnswers_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("e-mail in another case") << "ANN@Example.COM"
                                                << "correct horse" << true;
        QTest::newRow("user name, padded") << "  ann "
                                           << "correct horse" << true;
        QTest::newRow("wrong password") << "ann"
                                        << "wrong horse" << false;
        QTest::newRow("password in another case") << "ann"
                                                  << "Correct Horse" << false;
        QTest::newRow("unknown e-mail") << "nobody@example.com"
                                        << "correct horse" << false;
        QTest::newRow("unknown user name") << "nobody"
                                           << "correct horse" << false;
        QTest::newRow("user name in another case") << "ANN"
                                                   << "correct horse" << false;
    }

    void signInAnswers()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        ServiceFixture &service = *m_shared;

        const Answer answer = service.send("POST", tokenPath, ServiceFixture::signInBody(login, password));
        if (accepted) {
            QCOMPARE(answer.status, 200);
            const Json body = answer.json();
            // A successful sign-in answers with exactly one key, the token, and the token must
            // then authorise a profile read.
            QVERIFY(body.size() == 1);
            const QString token = QString::fromStdString(body.at("token").get<std::string>());
            QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, token).status, 200);
        } else {
            // Unknown logins and wrong passwords must be indistinguishable.
            QCOMPARE(answer.status, 400);
            QCOMPARE(answer.body, wrongCredentials);
        }
    }

    void unknownLoginTakesAsLongAsWrongPassword()
    {
        ServiceFixture &service = *m_shared;
        // The first unknown-login attempt pays the one-off cost of building the dummy hash, so it
        // is kept out of the timed pair below.
        service.signIn(QStringLiteral("nobody"), QStringLiteral("warm-up")); // builds the dummy hash once

        auto timed = [&](const QString &login) {
            QElapsedTimer timer;
            timer.start();
            service.signIn(login, QStringLiteral("wrong horse"));
            return timer.elapsed();
        };
        const qint64 known = timed(QStringLiteral("ann"));
        // The check passes when the unknown login takes more than a fifth of the known one's time:
        // with 200 ms for a wrong password, the unknown login must exceed 40 ms.
        const qint64 unknown = timed(QStringLiteral("nobody"));
        // Without the dummy verification the unknown login answers in about a millisecond.
        QVERIFY2(unknown * 5 > known, qPrintable(QStringLiteral("known %1 ms, unknown %2 ms").arg(known).arg(unknown)));
    }

    void refusesIncompleteSignIn_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        // Missing fields are all reported in the order login, password, app, device, whatever
        // order the request used.
        QTest::newRow("empty object") << QByteArray("{}")
                                      << QByteArray(R"({"login":["This field is required."],)"
                                                    R"("password":["This field is required."],)"
                                                    R"("app":["This field is required."],)"
                                                    R"("device":["This field is required."]})");
        // The app value is valid and has no entry; a null device is reported as "required" rather
        // than "may not be null".
        QTest::newRow("wrong types and blanks")
            << QByteArray(R"({"login":"","password":7,"app":"list","device":null})")
            << QByteArray(R"({"login":["This field may not be blank."],"password":["Not a valid string."],)"
                          R"("device":["This field is required."]})");
        // The device name allows 200 characters, so 201 is the smallest length that fails; the
        // other fields are valid and do not appear.
        QTest::newRow("device name over 200 characters")
            << QByteArray(R"({"login":"ann","password":"x","app":"list","device":")" + QByteArray(201, 'd') + R"("})")
            << QByteArray(R"({"device":["Ensure this field has no more than 200 characters."]})");
        QTest::newRow("not JSON") << QByteArray("login=ann")
                                  << QByteArray(R"({"detail":"The request body is not valid JSON."})");
        QTest::newRow("not an object") << QByteArray(R"(["ann"])")
                                       << QByteArray(R"({"detail":"The request body must be a JSON object."})");
    }

    void refusesIncompleteSignIn()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        ServiceFixture &service = *m_shared;
        const Answer answer = service.send("POST", tokenPath, body);
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body, expected);
    }

    void storesOnlyTheTokensHash()
    {
        ServiceFixture &service = *m_shared;
        const QString token = service.signIn(QStringLiteral("ann"));
        // 256 bits is 32 bytes, and base64 encodes that as ceil(32 × 4 / 3) = 43 characters once
        // the padding is dropped.
        QCOMPARE(token.size(), 43); // 256 bits, URL-safe base64 without padding
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+$")).match(token).hasMatch());
        QVERIFY(service.signIn(QStringLiteral("ann")) != token);

        const QString expectedHash
            = QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
        QSqlQuery row = service.db().run(
            QStringLiteral("SELECT app, device FROM auth_tokens WHERE token_hash = ?"), { expectedHash });
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("list"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("Kelvory on windows"));
        // No row is keyed by the raw token itself, so the plain token does not appear where the
        // hash is stored.
        QSqlQuery clear
            = service.db().run(QStringLiteral("SELECT COUNT(*) FROM auth_tokens WHERE token_hash = ?"), { token });
        QVERIFY(clear.next());
        QCOMPARE(clear.value(0).toInt(), 0);
    }

    // Failures lock only the pair of login and address they came from; failures of one login from
    // many addresses slow its sign-ins down but never lock its owner out, whether the login names an
    // account or not.
    void throttlesPerAccountAndAddress_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("known account") << "ann@example.com";
        QTest::newRow("unknown login") << "ghost@example.com";
    }

    void throttlesPerAccountAndAddress()
    {
        QFETCH(QString, login);
        ServerOptions options = lowLimits();
        // Raised so the address-wide limit stays out of the way and only the limit on the login
        // and address pair locks.
        options.maxAddressFailures = 100;
        ServiceFixture service(options);
        service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        const QList<QPair<QByteArray, QByteArray>> json { { "Content-Type", "application/json" } };
        auto attempt = [&](int address, const char *password) {
            return service.sendFrom(loopback(address), "POST", tokenPath,
                ServiceFixture::signInBody(login, QString::fromLatin1(password)), json);
        };

        for (int i = 0; i < 3; ++i)
            QCOMPARE(attempt(2, "bad guess").status, 400);
        const Answer locked = attempt(2, "correct horse");
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.body, QByteArray(R"({"detail":"Too many failed sign-in attempts. Try again in 15 minutes."})"));
        // The 15-minute window is 900 seconds; above 890 leaves up to ten seconds for the test's
        // own elapsed time.
        QVERIFY(locked.header("Retry-After").toInt() > 890);

        QElapsedTimer clock;
        clock.start();
        // From another address the pair is not locked, but the login's three failures reach
        // slowAccountFailures, so the answer is delayed by at least 400 ms.
        const Answer elsewhere = attempt(5, "correct horse");
        QVERIFY2(clock.elapsed() >= 400, "many failures of one account delay its sign-ins");
        // After the delay the known account signs in normally, while the unknown login just gets
        // the ordinary refusal.
        QCOMPARE(elsewhere.status, login.startsWith(QLatin1String("ann")) ? 200 : 400);
    }

    void limitsSuccessfulSignIns()
    {
        ServerOptions options = lowLimits();
        // Successful sign-ins are capped too: two are allowed, and the third answers 429 even with
        // correct credentials.
        options.maxSignIns = 2;
        ServiceFixture service(options);
        service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        QVERIFY(!service.signIn(QStringLiteral("ann")).isEmpty());
        QVERIFY(!service.signIn(QStringLiteral("ann")).isEmpty());
        const Answer third = service.send(
            "POST", tokenPath, ServiceFixture::signInBody(QStringLiteral("ann"), QStringLiteral("correct horse")));
        QCOMPARE(third.status, 429);
    }

    void throttlesPerAddress()
    {
        ServiceFixture service(lowLimits());
        service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        // Three different unknown logins from one address reach maxAddressFailures, so the address
        // is blocked whichever login it uses next.
        for (const char *login : { "one", "two", "three" })
            QCOMPARE(service.signIn(QString::fromLatin1(login)), QString());

        const Answer locked = service.send(
            "POST", tokenPath, ServiceFixture::signInBody(QStringLiteral("ann"), QStringLiteral("correct horse")));
        QCOMPARE(locked.status, 429);
        const Answer elsewhere = service.sendFrom(loopback(2), "POST", tokenPath,
            ServiceFixture::signInBody(QStringLiteral("ann"), QStringLiteral("correct horse")),
            { { "Content-Type", "application/json" } });
        QCOMPARE(elsewhere.status, 200);
    }

    void throttleEndsWithItsWindow()
    {
        // The clock is shared through a pointer so the callback in options sees the time change
        // after the fixture is built.
        auto now = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
        ServerOptions options = lowLimits(std::chrono::minutes(1));
        // The service reads time through this callback, which lets the test jump past the window
        // without waiting.
        options.now = [now] { return *now; };
        ServiceFixture service(options);
        service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(service.signIn(QStringLiteral("ann"), QStringLiteral("bad guess")), QString());
        const Answer locked = service.send(
            "POST", tokenPath, ServiceFixture::signInBody(QStringLiteral("ann"), QStringLiteral("correct horse")));
        QCOMPARE(locked.status, 429);
        QCOMPARE(locked.body, QByteArray(R"({"detail":"Too many failed sign-in attempts. Try again in 1 minute."})"));

        *now = now->addSecs(61);
        // Moving 61 seconds ahead passes the one-minute window, so the earlier failures no longer
        // count and the right password signs in.
        QVERIFY(!service.signIn(QStringLiteral("ann")).isEmpty());
    }

    void signOutEverywhereRevokesEveryToken()
    {
        ServiceFixture &service = *m_shared;
        const QString phone = service.signIn(QStringLiteral("ann"));
        const QString laptop = service.signIn(QStringLiteral("ann"));
        // Sign-out everywhere answers 204, and the tokens of both sessions, including the one that
        // made the request, stop working.
        QCOMPARE(service.send("POST", QStringLiteral("/api/sign-out-everywhere/"), {}, phone).status, 204);
        QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, phone).status, 401);
        QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, laptop).status, 401);
    }

    void tokenUnusedFor90DaysStopsWorking()
    {
        ServiceFixture &service = *m_shared;
        const QString token = service.signIn(QStringLiteral("ann"));
        // One day in milliseconds, 86,400,000, matching the millisecond timestamps stored for
        // tokens.
        const qint64 day = 24LL * 60 * 60 * 1000;
        auto lastUsedDaysAgo = [&](int days) {
            service.db().run(QStringLiteral("UPDATE auth_tokens SET created_at = ?, last_used_at = ?"),
                { QDateTime::currentMSecsSinceEpoch() - days * day, QDateTime::currentMSecsSinceEpoch() - days * day });
        };
        // Setting both timestamps on every token row moves the token 89 days back, just inside the
        // 90-day limit, so it still works.
        lastUsedDaysAgo(89);
        QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, token).status, 200);
        // That use was recorded, so the clock starts again.
        QSqlQuery stored = service.db().run(QStringLiteral("SELECT last_used_at FROM auth_tokens"));
        QVERIFY(stored.next() && QDateTime::currentMSecsSinceEpoch() - stored.value(0).toLongLong() < day);
        // At 91 days the token is past the limit and is refused, which also shows the earlier use
        // was what kept it alive.
        lastUsedDaysAgo(91);
        QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, token).status, 401);
    }

    // One line per request: method, route pattern, status and duration; never the query or a token.
    void accessLogNamesTheRouteNotTheRequest()
    {
        // A message handler must be a plain function pointer, so the lambda cannot capture
        // anything, and the collected lines live in a static list that is cleared first.
        static QStringList lines;
        lines.clear();
        // Only messages in the access-log category are kept, and the previous handler is restored
        // straight after the two requests.
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                  if (QByteArray(context.category) == "kelvory.access")
                      lines.append(message);
              });
        const QString token = m_shared->signIn(QStringLiteral("ann"));
        // The path has an id and a query string; the log line must show the route pattern with
        // <id> and leave the query out.
        m_shared->send("GET", QStringLiteral("/api/categories/7/?secret=abc"), {}, token);
        qInstallMessageHandler(previous);
        QVERIFY2(lines.size() == 2, qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(lines.at(0).startsWith(QStringLiteral("POST /api/token/password/ 200 ")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("GET /api/categories/<id>/ 404 ")));
        // Neither the bearer token nor any part of the query string may appear in the log.
        QVERIFY(!lines.join(QString()).contains(token) && !lines.join(QString()).contains(QStringLiteral("secret")));
    }

    void refusesMissingAndRevokedTokens_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QString>("detail");
        const QString notProvided = QStringLiteral("Authentication credentials were not provided.");
        const QString invalid = QStringLiteral("Invalid token.");
        QTest::newRow("no header") << QByteArray() << notProvided;
        QTest::newRow("another scheme") << QByteArray("Basic YW5uOnB3") << notProvided;
        QTest::newRow("bearer without token") << QByteArray("Bearer") << invalid;
        QTest::newRow("unknown token") << QByteArray("Bearer 8Zz0mR1pY3cQk2Vb9Lx7Hn4Jt6Wa5Ud0Ge1Fs2Ko3Qp4") << invalid;
        QTest::newRow("revoked token") << QByteArray("revoked") << invalid;
    }

    void refusesMissingAndRevokedTokens()
    {
        QFETCH(QByteArray, authorization);
        QFETCH(QString, detail);
        ServiceFixture &service = *m_shared;
        const QString kept = service.signIn(QStringLiteral("ann"));
        // "revoked" is a marker, not a header value: it is replaced by a real Bearer header
        // carrying a token that has just been signed out.
        if (authorization == "revoked") {
            const QString token = service.signIn(QStringLiteral("ann"));
            const Answer signedOut = service.send("POST", QStringLiteral("/api/sign-out/"), {}, token);
            QCOMPARE(signedOut.status, 204);
            QVERIFY(signedOut.body.isEmpty());
            authorization = "Bearer " + token.toLatin1();
        }

        QList<QPair<QByteArray, QByteArray>> headers;
        if (!authorization.isEmpty())
            headers.append({ "Authorization", authorization });
        // Both a read and a write must be refused with the same 401 detail, so authentication is
        // checked regardless of method.
        for (const QByteArray &method : { QByteArray("GET"), QByteArray("PATCH") }) {
            const Answer refused
                = service.sendFrom(loopback(1), method, QStringLiteral("/api/auth/me/"), "{}", headers);
            QCOMPARE(refused.status, 401);
            QCOMPARE(QString::fromStdString(refused.json().at("detail").get<std::string>()), detail);
        }
        // Through the client's HTTP stack too: the refusal's body arrives with the 401.
        const Answer signOutWithout = service.send("POST", QStringLiteral("/api/sign-out/"));
        // Without credentials the sign-out request is refused like any other authenticated
        // endpoint.
        QCOMPARE(signOutWithout.status, 401);
        QCOMPARE(signOutWithout.body, QByteArray(R"({"detail":"Authentication credentials were not provided."})"));
        // Signing out one session leaves the person's other sessions alone.
        QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, kept).status, 200);
    }
};

QTEST_GUILESS_MAIN(SessionsTest)
#include "test_sessions.moc"
