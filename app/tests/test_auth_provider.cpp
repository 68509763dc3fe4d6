/*
 * Tests AuthProvider's session flow over ApiClient against a RecordingServer: restoring a session
 * at start, signing in and out, and updating the profile. It also checks the status and changed
 * notifications the provider gives along the way. init builds a fresh server, network manager,
 * stores, client and provider for every test, and cleanup destroys them in reverse dependency
 * order. useBase rebuilds the client and provider over the same stores, which stands for a later
 * start or for an unreachable server. Several tests hold the server's answers to look at state
 * while a request is under way, or to destroy the provider before it finishes.
 */
#include "await_task.h"
#include "recording_server.h"

#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/auth_provider.h"
#include "services/api_client.h"
#include "services/api_exception.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

// week_starts_on 6 here is expected to read as 7 in the user model, and 7 passed to updateProfile
// is expected to go out as 6.
const QByteArray kProfile = R"({"id":3,"email":"ann@example.com","username":"ann","name":"Ann Lee","week_starts_on":6,"show_weekend":true})";

// A loopback address where nothing listens.
QString unreachableBase()
{
    // The server listens while base() is read and is destroyed on return, leaving that loopback
    // port closed.
    RecordingServer closed;
    return closed.base();
}

} // namespace

class TestAuthProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void bootstrapWithoutTokenMakesNoRequest();
    void bootstrapRefusedTokenIsForgotten_data();
    void bootstrapRefusedTokenIsForgotten();
    void bootstrapUnreachableKeepsToken();
    void bootstrapRestoresSession();
    void statusStaysUnknownUntilTheProfileReadSettles_data();
    void statusStaysUnknownUntilTheProfileReadSettles();
    void loginSuccess();
    void loginFailureKeepsStateAndRethrows();
    void logoutWhileUnreachableClearsBothTokens();
    void signOutIsNotUndoneWhenTheStoreKeepsTheToken();
    void providerMayGoWhileACallWaits_data();
    void providerMayGoWhileACallWaits();
    void updateProfileSendsOnlyGivenKeys();

private:
    void useBase(const QString &base);

    std::unique_ptr<RecordingServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<MemorySecureStore> m_store;
    std::unique_ptr<MemorySharedStore> m_sharedStore;
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<AuthProvider> m_auth;
};

void TestAuthProvider::init()
{
    m_server = std::make_unique<RecordingServer>();
    m_network = std::make_unique<QNetworkAccessManager>();
    m_store = std::make_unique<MemorySecureStore>();
    m_sharedStore = std::make_unique<MemorySharedStore>();
    useBase(m_server->base());
}

// The provider goes first because it holds a pointer to the client, and the client goes before the
// stores and the network manager it was given.
void TestAuthProvider::cleanup()
{
    m_auth.reset();
    m_api.reset();
    m_sharedStore.reset();
    m_store.reset();
    m_network.reset();
    m_server.reset();
}

void TestAuthProvider::useBase(const QString &base)
{
    // The old provider is dropped before the assignment below destroys the client it points to.
    m_auth.reset();
    m_api = std::make_unique<ApiClient>(m_network.get(), m_store.get(), base, m_sharedStore.get());
    // Bounds how long a request to the unreachable base can wait.
    m_api->setTransferTimeout(5000);
    m_auth = std::make_unique<AuthProvider>(m_api.get());
}

void TestAuthProvider::bootstrapWithoutTokenMakesNoRequest()
{
    // Before bootstrap the status is Unknown. With no stored token, one change is expected and no
    // request is sent.
    QCOMPARE(m_auth->status(), AuthStatus::Unknown);
    QSignalSpy changed(m_auth.get(), &AuthProvider::changed);
    awaitTask(m_auth->bootstrap());
    QCOMPARE(m_auth->status(), AuthStatus::Unauthenticated);
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_server->requests().isEmpty());
}

void TestAuthProvider::bootstrapRefusedTokenIsForgotten_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("401") << 401;
    QTest::newRow("403") << 403;
}

void TestAuthProvider::bootstrapRefusedTokenIsForgotten()
{
    QFETCH(int, status);
    m_store->set("kelvory_access", "old-token");
    m_store->set("kelvory_refresh", "old-refresh");
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(status, R"({"detail":"Invalid token."})"));
    // Both 401 and 403 on the profile read are expected to clear the access and refresh entries.
    awaitTask(m_auth->bootstrap());
    QCOMPARE(m_auth->status(), AuthStatus::Unauthenticated);
    QVERIFY(m_store->entries().isEmpty());
    QVERIFY(!m_api->accessToken());
}

void TestAuthProvider::bootstrapUnreachableKeepsToken()
{
    m_store->set("kelvory_access", "kept-token");
    useBase(unreachableBase());
    // Without an answer the status ends as Unauthenticated, but the stored token is kept for a
    // later start.
    awaitTask(m_auth->bootstrap());
    QCOMPARE(m_auth->status(), AuthStatus::Unauthenticated);
    QCOMPARE(m_store->value("kelvory_access"), std::optional<QString>("kept-token"));
}

void TestAuthProvider::bootstrapRestoresSession()
{
    m_store->set("kelvory_access", "good-token");
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    awaitTask(m_auth->bootstrap());
    QCOMPARE(m_auth->status(), AuthStatus::Authenticated);
    QVERIFY(m_auth->hasUser());
    QCOMPARE(m_auth->user().displayName(), "Ann Lee");
    // The server's 6 is read back as 7.
    QCOMPARE(m_auth->user().weekStartsOn(), 7);
    QCOMPARE(m_server->requests().first().headers.value("authorization"), "Bearer good-token");
}

void TestAuthProvider::statusStaysUnknownUntilTheProfileReadSettles_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<AuthStatus>("settled");
    QTest::newRow("profile read") << 200 << AuthStatus::Authenticated;
    QTest::newRow("token refused") << 401 << AuthStatus::Unauthenticated;
}

void TestAuthProvider::statusStaysUnknownUntilTheProfileReadSettles()
{
    QFETCH(int, answer);
    QFETCH(AuthStatus, settled);
    m_store->set("kelvory_access", "good-token");
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(answer, kProfile));
    QList<AuthStatus> announced;
    connect(m_auth.get(), &AuthProvider::changed, this, [&] { announced << m_auth->status(); });
    m_server->hold();
    // Not awaited: the coroutine runs until the held request is sent, and the event loop in
    // QTRY_COMPARE drives it onward.
    m_auth->bootstrap();
    QTRY_COMPARE(m_server->requests().size(), 1);
    // While the answer is held the status must stay Unknown.
    QCOMPARE(m_auth->status(), AuthStatus::Unknown);
    m_server->release();
    // Exactly one change is expected, carrying the settled status, with no value in between.
    QTRY_COMPARE(announced, QList<AuthStatus> { settled });
    QCOMPARE(m_auth->status(), settled);
}

void TestAuthProvider::loginSuccess()
{
    awaitTask(m_auth->bootstrap());
    // The extra key in the answer is ignored, and since no refresh token comes back none is
    // stored.
    m_server->on("POST", "/api/token/password/", RecordingServer::Response(200, R"({"token":"fresh","other":1})"));
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    QList<bool> busyStates;
    connect(m_auth.get(), &AuthProvider::changed, this, [&] { busyStates << m_auth->busy(); });
    awaitTask(m_auth->login(" ann ", "pw"));
    // login notifies twice: busy on entry and not busy once done.
    QCOMPARE(busyStates, (QList<bool>{true, false}));
    QCOMPARE(m_auth->status(), AuthStatus::Authenticated);
    QCOMPARE(m_store->value("kelvory_access"), std::optional<QString>("fresh"));
    QVERIFY(!m_store->value("kelvory_refresh"));
    const auto signIn = m_server->requests().first();
    QVERIFY(!signIn.headers.contains("authorization"));
    // The login name is trimmed from " ann " to "ann", and the body keys go out in this fixed
    // order.
    QCOMPARE(signIn.body, R"({"login":"ann","password":"pw","app":"list","device":"Kelvory on windows"})");
    // The profile read that follows uses the fresh token.
    QCOMPARE(m_server->requests().last().headers.value("authorization"), "Bearer fresh");
}

void TestAuthProvider::loginFailureKeepsStateAndRethrows()
{
    awaitTask(m_auth->bootstrap());
    m_server->on("POST", "/api/token/password/",
                 RecordingServer::Response(400, R"({"detail":"Unable to log in with the provided credentials."})"));
    QString message;
    try {
        // login is expected to rethrow the ApiException so the caller sees the server's message.
        awaitTask(m_auth->login("ann", "wrong"));
    } catch (const ApiException &error) {
        message = error.message();
    }
    QCOMPARE(message, "Unable to log in with the provided credentials.");
    QCOMPARE(m_auth->status(), AuthStatus::Unauthenticated);
    QVERIFY(!m_auth->busy());
    QVERIFY(!m_auth->hasUser());
}

void TestAuthProvider::logoutWhileUnreachableClearsBothTokens()
{
    m_store->set("kelvory_access", "a");
    m_store->set("kelvory_refresh", "r");
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    awaitTask(m_auth->bootstrap());
    QCOMPARE(m_auth->status(), AuthStatus::Authenticated);

    // With the server destroyed the sign-out request fails, yet both tokens must still be cleared
    // from memory and store.
    m_server.reset();
    awaitTask(m_auth->logout());
    QCOMPARE(m_auth->status(), AuthStatus::Unauthenticated);
    QVERIFY(!m_auth->hasUser());
    QVERIFY(m_store->entries().isEmpty());
    QVERIFY(!m_api->accessToken() && !m_api->refreshToken());
}

void TestAuthProvider::signOutIsNotUndoneWhenTheStoreKeepsTheToken()
{
    m_store->set("kelvory_access", "a");
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    awaitTask(m_auth->bootstrap());
    QCOMPARE(m_auth->status(), AuthStatus::Authenticated);

    m_store->setFailing(true);
    // signOut is not awaited; QTRY_COMPARE spins the loop until it settles.
    m_auth->signOut();
    QTRY_COMPARE(m_auth->status(), AuthStatus::Unauthenticated);
    // The failing store keeps the access entry after sign-out.
    QVERIFY(m_store->value("kelvory_access"));

    // The next start, with the store working again.
    m_store->setFailing(false);
    // A new client and provider over the same stores stand for the next start.
    useBase(m_server->base());
    m_server->clearRequests();
    awaitTask(m_auth->bootstrap());
    QCOMPARE(m_auth->status(), AuthStatus::Unauthenticated);
    // The session ended earlier is expected not to be restored: no profile request goes out and
    // the stored entry is removed.
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(m_store->entries().isEmpty());
}

void TestAuthProvider::providerMayGoWhileACallWaits_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("bootstrap") << "bootstrap";
    QTest::newRow("sign-in") << "submitLogin";
    QTest::newRow("sign-out") << "signOut";
    QTest::newRow("profile change") << "updateProfile";
}

// Each call's answer arrives after the provider is gone; nothing may touch it then.
void TestAuthProvider::providerMayGoWhileACallWaits()
{
    QFETCH(QString, call);
    m_store->set("kelvory_access", "a");
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    m_server->on("POST", "/api/token/password/", RecordingServer::Response(200, R"({"token":"fresh"})"));
    m_server->on("PATCH", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    // Counts finished replies, so the test waits until every answer has reached the client.
    QSignalSpy answered(m_network.get(), &QNetworkAccessManager::finished);
    m_server->hold();
    if (call == "bootstrap")
        m_auth->bootstrap();
    else if (call == "submitLogin")
        m_auth->submitLogin("ann", "pw");
    else if (call == "signOut")
        m_auth->signOut();
    else
        m_auth->updateProfile(std::nullopt, "Bo", std::nullopt, std::nullopt, std::nullopt);
    QTRY_COMPARE(m_server->requests().size(), 1);
    // The provider is destroyed while its request is held, so the answer arrives with no provider
    // left.
    m_auth.reset();
    m_server->release();
    // Signing in goes on to read the profile; the other calls make one request.
    QTRY_COMPARE(answered.count(), call == "submitLogin" ? 2 : 1);
    // Runs any events queued after the last reply, so a late touch of the destroyed provider
    // happens inside this test.
    QCoreApplication::processEvents();
}

void TestAuthProvider::updateProfileSendsOnlyGivenKeys()
{
    m_store->set("kelvory_access", "a");
    m_server->on("GET", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    m_server->on("PATCH", "/api/auth/me/", RecordingServer::Response(200, kProfile));
    awaitTask(m_auth->bootstrap());

    awaitTask(m_auth->updateProfile(std::nullopt, std::nullopt, false, std::nullopt, std::nullopt));
    // Only the given field is sent.
    QCOMPARE(m_server->requests().last().body, R"({"show_weekend":false})");
    awaitTask(m_auth->updateProfile("b@c.d", "Bo", true, "bo", 7));
    // Keys go out in a fixed order, whatever the argument order, and 7 is sent as 6.
    QCOMPARE(m_server->requests().last().body,
             R"({"name":"Bo","username":"bo","email":"b@c.d","week_starts_on":6,"show_weekend":true})");
    awaitTask(m_auth->updateProfile(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    // With nothing given, the request is still sent, with an empty object.
    QCOMPARE(m_server->requests().last().body, "{}");
}

// A QCoreApplication main without a GUI; its event loop drives the awaited tasks and the QTRY
// checks.
QTEST_GUILESS_MAIN(TestAuthProvider)
#include "test_auth_provider.moc"
