// Creating accounts: the sign-up page and the demo account.

#include "accounts/passwords.h"
#include "accounts/users.h"
#include "demo/demo_seed.h"
#include "http/field_errors.h"
#include "support/service_fixture.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Builds an urlencoded form. Names are written raw and values are percent-encoded, so "pass
// word+1" becomes "pass%20word%2B1" and the server must decode it back exactly.
QByteArray formBody(const QList<QPair<QByteArray, QString>> &fields)
{
    QByteArrayList pairs;
    for (const auto &[name, value] : fields)
        pairs.append(name + '=' + QUrl::toPercentEncoding(value));
    return pairs.join('&');
}

// Posts the four fields to "/" as a browser form would, with no token and the form content type
// instead of JSON.
Answer submit(ServiceFixture &service, const QString &email, const QString &username, const QString &name,
    const QString &password)
{
    return service.send("POST", QStringLiteral("/"),
        formBody({ { "email", email }, { "username", username }, { "name", name }, { "password", password } }), {},
        "application/x-www-form-urlencoded");
}

// Returns -1 when the query gives no row, so a broken query cannot pass for a count of zero.
int accountCount(ServiceFixture &service)
{
    QSqlQuery query = service.db().run(QStringLiteral("SELECT COUNT(*) FROM users"));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class AccountsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The page must carry all four inputs and post back to "/". It must also pull in nothing
    // outside itself: no scripts, stylesheets, src attributes, CSS url() or absolute web
    // addresses.
    void showsSelfContainedForm()
    {
        ServiceFixture service;
        const Answer page = service.send("GET", QStringLiteral("/"));
        QCOMPARE(page.status, 200);
        QCOMPARE(page.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
        for (const char *field : { R"(name="email")", R"(name="username")", R"(name="name")", R"(name="password")" })
            QVERIFY2(page.body.contains(field), field);
        QVERIFY(page.body.contains(R"(<form method="post" action="/">)"));
        for (const char *external : { "<script", "<link", "src=", "url(", "http://", "https://" })
            QVERIFY2(!page.body.contains(external), external);
    }

    // The e-mail arrives with spaces around it and in mixed case. It is stored trimmed but with
    // its case kept, and a lower-case lookup still finds it.
    void createsAccountFromForm()
    {
        ServiceFixture service;
        const Answer done = submit(service, QStringLiteral(" Zoe@Example.com "), QStringLiteral("zoe"),
            QStringLiteral("Zoë Ñ & Co"), QStringLiteral("pass word+1"));
        QCOMPARE(done.status, 200);
        QVERIFY(done.body.contains("The account <strong>zoe</strong> is ready."));
        // The confirmation page must never echo the password.
        QVERIFY(!done.body.contains("pass word+1"));

        const auto zoe = kelvory::server::findUserByLogin(service.db(), QStringLiteral("zoe@example.com"));
        QVERIFY(zoe);
        QCOMPARE(zoe->email, QStringLiteral("Zoe@Example.com"));
        QCOMPARE(zoe->name, QStringLiteral("Zoë Ñ & Co"));
        // Signing in with the spaced password proves the form decoding kept the space and the plus
        // sign.
        QVERIFY(!service.signIn(QStringLiteral("zoe"), QStringLiteral("pass word+1")).isEmpty());
    }

    // Each row lists fragments that the refusal page must contain.
    void refusesInvalidFormWithEscapedMessages_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArrayList>("expected");
        // "seven77" has 7 characters, one short of the minimum of 8. The entered e-mail and user
        // name are still echoed back as field values.
        QTest::newRow("short password")
            << "new@example.com"
            << "newbie"
            << "seven77"
            << QByteArrayList {
                   R"(<p class="error" id="password-error">This password is too short. It must contain at least 8 characters.</p>)",
                   R"(value="new@example.com")", R"(value="newbie")"
               };
        // The e-mail differs only in case from the account the test creates, so the clash shows
        // that e-mail comparison ignores case.
        QTest::newRow("taken e-mail in another case, taken user name")
            << "ANN@example.com"
            << "ann"
            << "long enough" << QByteArrayList { "This email is already in use.", "This username is already taken." };
        // Markup in both fields must come back HTML-escaped inside value attributes and must also
        // fail validation.
        QTest::newRow("markup is echoed escaped")
            << "\"><script>alert(1)</script>"
            << "<b>x</b>"
            << "long enough"
            << QByteArrayList { R"(value="&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;")",
                   R"(value="&lt;b&gt;x&lt;/b&gt;")", "Enter a valid email address.", "Enter a valid username." };
        // With everything blank, the e-mail and user name each get their own blank-field message.
        QTest::newRow("nothing filled in") << ""
                                           << ""
                                           << ""
                                           << QByteArrayList { R"(id="email-error">This field may not be blank.)",
                                                  R"(id="username-error">This field may not be blank.)" };
    }

    void refusesInvalidFormWithEscapedMessages()
    {
        QFETCH(QString, email);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QByteArrayList, expected);
        ServiceFixture service;
        // This pre-existing account is what the "taken" row collides with. It is also why the
        // count stays at 1 after every refusal.
        service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));

        // Every row sends a name containing markup, so each error page also checks that the name
        // is escaped.
        const Answer page = submit(service, email, username, QStringLiteral("<i>Name</i>"), password);
        QCOMPARE(page.status, 400);
        for (const QByteArray &text : expected)
            QVERIFY2(page.body.contains(text), text.constData());
        QVERIFY(!page.body.contains("<script>") && !page.body.contains("<i>Name</i>"));
        QVERIFY(page.body.contains("value=\"&lt;i&gt;Name&lt;/i&gt;\""));
        // Skipped for an empty password because any array contains the empty array, so the negated
        // check would always fail.
        if (!password.isEmpty())
            QVERIFY(!page.body.contains(password.toUtf8()));
        QCOMPARE(accountCount(service), 1);
    }

    // With the sign-up page turned off, both GET and POST at "/" give the JSON 404, and the
    // refused post creates no account.
    void closedInstallationHasNoPage()
    {
        kelvory::server::ServerOptions options;
        options.signupPage = false;
        ServiceFixture service(options);
        QCOMPARE(service.send("GET", QStringLiteral("/")).status, 404);
        const Answer post
            = submit(service, QStringLiteral("x@example.com"), QStringLiteral("x"), {}, QStringLiteral("long enough"));
        QCOMPARE(post.status, 404);
        QCOMPARE(post.body, QByteArray(R"({"detail":"Not found."})"));
        QCOMPARE(accountCount(service), 0);
    }

    // Seeding twice must return the same account id, replace its password and leave existing
    // sessions working.
    void seedingTwiceKeepsAccountAndSessions()
    {
        ServiceFixture service;
        const qint64 id
            = kelvory::server::seedDemo(service.db(), QString::fromLatin1(kelvory::server::defaultDemoPassword));
        const QString token = service.signIn(QStringLiteral("demo@example.com"), QStringLiteral("kelvory-demo"));
        QVERIFY(!token.isEmpty());
        // The exact JSON shows the demo person is account 1 and pins the fields and default
        // settings of the me endpoint.
        QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, token).body,
            QByteArray(
                R"({"id":1,"email":"demo@example.com","username":"demo","name":"Demo Person","week_starts_on":0,"show_weekend":true})"));

        // The second seed returns the same id while sharing people are not duplicated, so the
        // total stays at three accounts.
        QCOMPARE(kelvory::server::seedDemo(service.db(), QStringLiteral("another-pass")), id);
        // The demo person and the two people who share with them, each once.
        QCOMPARE(accountCount(service), 3);
        // The token issued before the reseed still works even though the password changed.
        QCOMPARE(service.send("GET", QStringLiteral("/api/auth/me/"), {}, token).status, 200);
        QVERIFY(service.signIn(QStringLiteral("demo"), QStringLiteral("kelvory-demo")).isEmpty());
        QVERIFY(!service.signIn(QStringLiteral("demo"), QStringLiteral("another-pass")).isEmpty());

        // A too-short password throws ValidationError. The check that follows shows the stored
        // hash still matches the previous password, so nothing was written.
        QVERIFY_THROWS_EXCEPTION(
            kelvory::server::ValidationError, kelvory::server::seedDemo(service.db(), QStringLiteral("short")));
        QVERIFY(kelvory::server::verifyPassword(
            kelvory::server::findUserById(service.db(), id)->passwordHash, QStringLiteral("another-pass")));
    }
};

// The GUI-less main runs a QCoreApplication event loop, which the fixture's waits spin.
QTEST_GUILESS_MAIN(AccountsTest)
#include "test_accounts.moc"
