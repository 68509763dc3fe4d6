// The sharing service's requests, byte for byte, and how it reads the answers.

#include "await_task.h"
#include "models/json_read.h"
#include "platform/memory_secure_store.h"
#include "recording_server.h"
#include "service_call_fixture.h"
#include "services/api_client.h"
#include "services/api_exception.h"
#include "services/share_service.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using Response = RecordingServer::Response;
using Call = ServiceCallFixture<ShareService>::Call;
// Call is built from a lambda that takes the service and returns a coroutine task; declaring it a
// metatype lets a QTest column and QFETCH carry it.
Q_DECLARE_METATYPE(Call)

namespace {

// Canned answers for the change calls: a share with id 7 and a public link with id 9, matching the
// ids the rows below put in their paths.
const QByteArray shareAnswer = R"({"id":7,"email":"bo@example.com"})";
const QByteArray linkAnswer = R"({"id":9,"url":"http://h/p/abc/"})";

using Fixture = ServiceCallFixture<ShareService>;

} // namespace

class TestShareService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsRequests_data();
    void sendsRequests();
    void fetchSendsBothRequestsAtOnce();
    void fetchReadsPeopleAndTheFirstLink();
    void fetchFailsWhenEitherFails_data();
    void fetchFailsWhenEitherFails();
    void readsInvitations();
};

// Each row pairs one ShareService call with the answer the server gives and the method, path and
// body the call must send, compared byte for byte. An empty body column means no body is expected,
// and an empty answer column is used where nothing is read back.
void TestShareService::sendsRequests_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("invite to a group") << Call(
        [](ShareService &s) -> QCoro::Task<> { co_await s.invite("bo@example.com", "write", { .categoryId = 3 }); })
                                       << shareAnswer << QByteArray("POST") << "/api/shares/"
                                       << QByteArray(R"({"email":"bo@example.com","access":"write","category":3})");
    QTest::newRow("invite to a task") << Call(
        [](ShareService &s) -> QCoro::Task<> { co_await s.invite("bo@example.com", "read", { .todoId = 42 }); })
                                      << shareAnswer << QByteArray("POST") << "/api/shares/"
                                      << QByteArray(R"({"email":"bo@example.com","access":"read","todo":42})");
    // With both a group and a task given, only "category" reaches the body and the task id is
    // dropped; the publish rows check the same rule for links.
    QTest::newRow("invite: the group wins over a task")
        << Call([](ShareService &s) -> QCoro::Task<> {
               co_await s.invite("bo@example.com", "read", { .categoryId = 3, .todoId = 42 });
           })
        << shareAnswer << QByteArray("POST") << "/api/shares/"
        << QByteArray(R"({"email":"bo@example.com","access":"read","category":3})");
    // Changing access sends only the new access in a PATCH on the share's own path, here share 7.
    QTest::newRow("change access") << Call([](ShareService &s) -> QCoro::Task<> { co_await s.setAccess(7, "write"); })
                                   << shareAnswer << QByteArray("PATCH") << "/api/shares/7/"
                                   << QByteArray(R"({"access":"write"})");
    QTest::newRow("revoke") << Call([](ShareService &s) -> QCoro::Task<> { co_await s.revoke(7); }) << QByteArray()
                            << QByteArray("DELETE") << "/api/shares/7/" << QByteArray();
    QTest::newRow("publish a task") << Call([](ShareService &s) -> QCoro::Task<> {
        co_await s.publish({ .todoId = 42 });
    }) << linkAnswer << QByteArray("POST")
                                    << "/api/public-links/" << QByteArray(R"({"todo":42})");
    QTest::newRow("publish a group") << Call([](ShareService &s) -> QCoro::Task<> {
        co_await s.publish({ .categoryId = 3, .todoId = 42 });
    }) << linkAnswer << QByteArray("POST")
                                     << "/api/public-links/" << QByteArray(R"({"category":3})");
    // Rotating posts to the link's rotate sub-path with no body, so only the id in the path names
    // the link.
    QTest::newRow("rotate") << Call([](ShareService &s) -> QCoro::Task<> { co_await s.rotate(9); }) << linkAnswer
                            << QByteArray("POST") << "/api/public-links/9/rotate/" << QByteArray();
    // The flag goes out as a JSON boolean, false here, alone in the PATCH body.
    QTest::newRow("hide finished tasks") << Call([](ShareService &s) -> QCoro::Task<> {
        co_await s.setShowCompleted(9, false);
    }) << linkAnswer << QByteArray("PATCH")
                                         << "/api/public-links/9/" << QByteArray(R"({"show_completed":false})");
    QTest::newRow("unpublish") << Call([](ShareService &s) -> QCoro::Task<> { co_await s.unpublish(9); })
                               << QByteArray() << QByteArray("DELETE") << "/api/public-links/9/" << QByteArray();
    QTest::newRow("invitations") << Call([](ShareService &s) -> QCoro::Task<> { co_await s.fetchInvitations(); })
                                 << QByteArray("[]") << QByteArray("GET") << "/api/invitations/" << QByteArray();
    // Accepting is given an empty object as its answer while declining gets none; both are
    // bodiless POSTs on the invitation's path.
    QTest::newRow("accept") << Call([](ShareService &s) -> QCoro::Task<> { co_await s.acceptInvitation(5); })
                            << QByteArray("{}") << QByteArray("POST") << "/api/invitations/5/accept/" << QByteArray();
    QTest::newRow("decline") << Call([](ShareService &s) -> QCoro::Task<> { co_await s.declineInvitation(5); })
                             << QByteArray() << QByteArray("POST") << "/api/invitations/5/decline/" << QByteArray();
}

void TestShareService::sendsRequests()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    // A fresh fixture for each row keeps one row's recorded requests out of the next.
    Fixture().checkSingleRequest(call, answer, method, path, body);
}

void TestShareService::fetchSendsBothRequestsAtOnce()
{
    Fixture f;
    f.server.setDefault(Response(200, "[]"));
    // hold() keeps answers back, so seeing two requests while done is still false shows that fetch
    // sends both before waiting on either.
    f.server.hold();
    QSignalSpy received(&f.server, &RecordingServer::requestReceived);
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await f.service.fetch({ .todoId = 42 });
        done = true;
    };
    auto task = run();
    // Both requests reach the server while neither has been answered.
    QTRY_COMPARE(received.size(), 2);
    QVERIFY(!done);
    QStringList paths;
    for (const auto &request : f.server.requests())
        paths << request.path;
    // Sorted because the two requests may arrive in either order.
    paths.sort();
    QCOMPARE(paths, (QStringList { "/api/public-links/?todo=42", "/api/shares/?todo=42" }));
    // Only after the held answers are let through can fetch finish.
    f.server.release();
    QTRY_VERIFY(done);
}

void TestShareService::fetchReadsPeopleAndTheFirstLink()
{
    Fixture f;
    // Routes match the full path with its query, so these answer only the group form of the reads.
    f.server.on("GET", "/api/shares/?category=3",
        Response(200, R"([{"id":7,"email":"bo@example.com","status":"invited"},{"id":8,"email":"cy@example.com"}])"));
    f.server.on("GET", "/api/public-links/?category=3",
        Response(200, R"([{"id":9,"url":"http://h/p/a/","view_count":4},{"id":10}])"));
    const SharingInfo info = awaitTask(f.service.fetch({ .categoryId = 3, .todoId = 42 }));
    QCOMPARE(info.shares().size(), 2);
    QCOMPARE(info.shares()[0].id(), 7);
    QVERIFY(info.shares()[0].isInvited());
    QCOMPARE(info.shares()[1].email(), "cy@example.com");
    QVERIFY(info.link());
    // Of the two links only the first, id 9, is kept; id 10 is ignored.
    QCOMPARE(info.link()->id(), 9);
    QCOMPARE(info.link()->viewCount(), 4);

    f.server.on("GET", "/api/shares/?todo=42", Response(200, "[]"));
    f.server.on("GET", "/api/public-links/?todo=42", Response(200, "[]"));
    // Two empty lists give no shares and an empty link rather than an error.
    const SharingInfo empty = awaitTask(f.service.fetch({ .todoId = 42 }));
    QVERIFY(empty.shares().isEmpty());
    QVERIFY(!empty.link());
}

void TestShareService::fetchFailsWhenEitherFails_data()
{
    QTest::addColumn<Response>("shares");
    QTest::addColumn<Response>("links");
    // status holds the HTTP code of the expected ApiException, or 0 when a FormatError is expected
    // instead.
    QTest::addColumn<int>("status"); // 0: a format error

    const Response ok(200, "[]");
    QTest::newRow("people refused") << Response(403, R"({"detail":"Only the owner can share."})") << ok << 403;
    QTest::newRow("link refused") << ok << Response(404, R"({"detail":"Not found."})") << 404;
    // When both reads are refused, the shares refusal, 403, is the one reported, not the link's
    // 500.
    QTest::newRow("both refused: the people's refusal")
        << Response(403, R"({"detail":"a"})") << Response(500, R"({"detail":"b"})") << 403;
    // A 200 answer of the wrong shape raises FormatError: an object where the list of shares is
    // read, or a list holding a number where link objects are read.
    QTest::newRow("people not a list") << Response(200, "{}") << ok << 0;
    QTest::newRow("link not an object") << ok << Response(200, "[3]") << 0;
}

void TestShareService::fetchFailsWhenEitherFails()
{
    QFETCH(Response, shares);
    QFETCH(Response, links);
    QFETCH(int, status);

    Fixture f;
    f.server.on("GET", "/api/shares/?todo=1", shares);
    f.server.on("GET", "/api/public-links/?todo=1", links);
    // Both stay at their start values unless the matching exception is caught, so a row expecting
    // 0 passes only when FormatError was thrown.
    int refused = 0;
    bool badFormat = false;
    try {
        awaitTask(f.service.fetch({ .todoId = 1 }));
    } catch (const ApiException &error) {
        refused = error.statusCode();
    } catch (const FormatError &) {
        badFormat = true;
    }
    QCOMPARE(refused, status);
    QCOMPARE(badFormat, status == 0);
    // The call ends only when both answers are in.
    QCOMPARE(f.server.requests().size(), 2);
}

void TestShareService::readsInvitations()
{
    Fixture f;
    // setDefault answers every request with this list, whatever its path.
    f.server.setDefault(Response(200, R"([{"id":5,"access":"write","target_name":"Trip"},{"id":6}])"));
    const auto invitations = awaitTask(f.service.fetchInvitations());
    QCOMPARE(invitations.size(), 2);
    // Access "write" makes the first entry editable; the second has no access field and reads as
    // view.
    QVERIFY(invitations[0].canEdit());
    QCOMPARE(invitations[0].targetName(), "Trip");
    QCOMPARE(invitations[1].accessLabel(), "view");

    // A string id in one entry fails the whole read instead of skipping that entry.
    f.server.setDefault(Response(200, R"([{"id":5},{"id":"6"}])"));
    QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(f.service.fetchInvitations()));
}

// Runs the tests with a core application only, as nothing here needs widgets.
QTEST_GUILESS_MAIN(TestShareService)
#include "test_share_service.moc"
