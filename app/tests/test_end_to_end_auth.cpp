// Sign-in, profile and sign-out of the client against the real service, started in-process on a
// free loopback port with a temporary database.

#include "await_task.h"
#include "in_process_service.h"

#include "accounts/accounts.h"

#include "platform/memory_secure_store.h"
#include "providers/auth_provider.h"
#include "services/api_client.h"
#include "services/api_exception.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace kelvory::server;

class TestEndToEndAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void signInProfileAndSignOut();
    void wrongPasswordShowsTheServiceMessage();

private:
    // Held by pointer so the service can be started in initTestCase and then kept running for
    // every test in this class.
    std::unique_ptr<InProcessService> m_service;
    QString m_base;
    QNetworkAccessManager m_network;
};

void TestEndToEndAuth::initTestCase()
{
    // The seed callback runs against the service's database before it serves, creating the one
    // account that both tests sign in with.
    m_service = std::make_unique<InProcessService>(
        [](Database &db) { createUser(db, "Ann@Example.com", "ann", "Ann Lee", "correct horse"); });
    QVERIFY(m_service->isRunning());
    m_base = m_service->baseUrl();
}

void TestEndToEndAuth::signInProfileAndSignOut()
{
    MemorySecureStore store;
    ApiClient api(&m_network, &store, m_base);
    AuthProvider auth(&api);
    // With an empty secure store there is no token to restore, so bootstrap ends unauthenticated.
    awaitTask(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);

    // The account was created with capitals, but here the login is lower-case and padded with
    // blanks; the test expects it to succeed.
    awaitTask(auth.login("  ann@example.com ", "correct horse"));
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    QCOMPARE(auth.user().displayName(), "Ann Lee");
    // No week start was ever set, so this checks the service's default of 1.
    QCOMPARE(auth.user().weekStartsOn(), 1);
    const auto token = store.value("kelvory_access");
    // The access token is kept in the secure store under "kelvory_access" and must be at least 40
    // characters long.
    QVERIFY(token && token->size() >= 40);

    // Only the name, the weekend flag and the week start are given; the asserts check exactly
    // those three.
    awaitTask(auth.updateProfile(std::nullopt, "Ann B. Lee", true, std::nullopt, 7));
    QCOMPARE(auth.user().name(), "Ann B. Lee");
    QCOMPARE(auth.user().weekStartsOn(), 7);
    QVERIFY(auth.user().showWeekend());

    // A second start with the stored token restores the changed profile.
    ApiClient nextRun(&m_network, &store, m_base);
    AuthProvider restored(&nextRun);
    // The new client reads the token from the same store, so the profile saved above comes back
    // unchanged.
    awaitTask(restored.bootstrap());
    QCOMPARE(restored.status(), AuthStatus::Authenticated);
    QCOMPARE(restored.user(), auth.user());

    awaitTask(auth.logout());
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
    // Logging out empties the shared secure store, not just the first client.
    QVERIFY(store.entries().isEmpty());

    // The signed-out token is refused by the service and forgotten by the client that still held it.
    int status = 0;
    try {
        // nextRun still holds the old token in memory, so this request is sent with it and
        // refused.
        awaitTask(nextRun.get("/auth/me/"));
    } catch (const ApiException &error) {
        status = error.statusCode();
    }
    QCOMPARE(status, 401);
    // After a 401 the client no longer holds a token.
    QVERIFY(!nextRun.accessToken());
}

void TestEndToEndAuth::wrongPasswordShowsTheServiceMessage()
{
    MemorySecureStore store;
    ApiClient api(&m_network, &store, m_base);
    AuthProvider auth(&api);
    awaitTask(auth.bootstrap());
    QString message;
    try {
        awaitTask(auth.login("ann", "wrong password"));
    } catch (const ApiException &error) {
        message = error.message();
    }
    // A wrong password must produce a non-empty message, and nothing may be stored.
    QVERIFY(!message.isEmpty());
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
    QVERIFY(store.entries().isEmpty());
}

QTEST_GUILESS_MAIN(TestEndToEndAuth)
#include "test_end_to_end_auth.moc"
