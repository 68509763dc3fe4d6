/*
 * Drives ApiClient against a local RecordingServer and checks both the bytes it sends and how it
 * turns answers into values or exceptions. Each test builds a Fixture, which holds a server, a
 * network manager, an in-memory secure store and a client. It may sign in and set canned answers,
 * then runs one call to completion through awaitTask and sorts the result with outcomeOf. Token
 * tests check the store's recorded operations and entries, to see which keys are read, written and
 * removed, and in what order. LogCapture replaces the Qt message handler for one test, so lines of
 * the API category can be checked for their content and for never holding the token.
 */
#include "await_task.h"
#include "models/json_read.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "recording_server.h"
#include "services/api_client.h"
#include "services/api_exception.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using Server = RecordingServer;
using Response = RecordingServer::Response;
using Call = std::function<QCoro::Task<JsonDocument>(ApiClient &)>;
// Registers the call type with the meta-type system so a data row can carry a lambda in a QTest
// column.
Q_DECLARE_METATYPE(Call)

namespace {

// Access token saved by Fixture::signIn; header checks compare against "Bearer " followed by its
// UTF-8 bytes.
const QString token = QStringLiteral("tok-3f9a");

// How one call ended: a value, a refusal, a format error or another failure.
struct Outcome
{
    // Starts as Failed, so outcomeOf only has to change the kind for the three recognised endings.
    enum Kind { Value, Refused, BadFormat, Failed } kind = Failed;
    // Set only for a Value whose task yields a JsonDocument; bytes is set for a Value of any other
    // type.
    JsonDocument json;
    QByteArray bytes;
    // status and message are filled only for Refused; for the other kinds they keep 0 and an empty
    // string.
    int status = 0;
    QString message;
};

// Awaits the task and maps its result or exception onto an Outcome. The catch order matters:
// ApiException and FormatError are tried before std::exception, so they are told apart even if
// they derive from it. Any other std::exception becomes Failed, and exceptions outside
// std::exception reach the test.
template<typename T> Outcome outcomeOf(QCoro::Task<T> task)
{
    Outcome outcome;
    try {
        T result = awaitTask(std::move(task));
        outcome.kind = Outcome::Value;
        // The same template serves the JSON calls and fetchBytes; if constexpr keeps the
        // assignment that does not fit T from being compiled.
        if constexpr (std::is_same_v<T, JsonDocument>)
            outcome.json = result;
        else
            outcome.bytes = result;
    } catch (const ApiException &error) {
        // A refusal keeps the HTTP status and the message the client took from the answer, which
        // the data rows compare.
        outcome.kind = Outcome::Refused;
        outcome.status = error.statusCode();
        outcome.message = error.message();
    } catch (const FormatError &) {
        outcome.kind = Outcome::BadFormat;
    } catch (const std::exception &) {
        outcome.kind = Outcome::Failed;
    }
    return outcome;
}

// Captures the lines of the API log category, to check what the log says (and never says).
class LogCapture
{
public:
    // s_lines is static and shared by every instance, so it is emptied first to drop lines from an
    // earlier capture. The replaced handler is kept for forwarding and for restoring.
    LogCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Puts back the handler saved at construction, so later tests log as before.
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Keeps only messages of the API category and forwards every other message to the previous
    // handler, so those still reach the test output.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (QByteArray(context.category) == "kelvory.api")
            s_lines.append(message);
        else
            s_previous(type, context, message);
    }
    // Static because a plain function pointer is installed as the handler, and it can carry no
    // per-instance state.
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// A client over a recording server and an in-memory store.
struct Fixture
{
    // Declared before the client because members are built in declaration order, and api needs
    // server.base(), network and store to exist already.
    Server server;
    QNetworkAccessManager network;
    MemorySecureStore store;
    ApiClient api { &network, &store, server.base() };

    // Saves the access token, puts a refresh entry straight into the store and reloads, so the
    // client holds both tokens. The operation log is then cleared, so a test sees only what its
    // own call did to the store.
    void signIn()
    {
        awaitTask(api.saveTokens(token));
        store.set(QStringLiteral("kelvory_refresh"), QStringLiteral("refresh-1"));
        awaitTask(api.loadTokens());
        store.clearOperations();
    }
};

} // namespace

// Each *_data slot adds one row per case, and the slot of the same name reads the columns back
// with QFETCH in the order they were added.
class TestApiClient : public QObject
{
    Q_OBJECT

private slots:
    void decodesAnswers_data();
    void decodesAnswers();
    void decodesCharsets_data();
    void decodesCharsets();
    void sendsMethodsHeadersAndBodies_data();
    void sendsMethodsHeadersAndBodies();
    void uploadSendsOneFilePart();
    void refusedTokenIsForgotten_data();
    void refusedTokenIsForgotten();
    void refusalOfAnEarlierTokenKeepsTheNewSession();
    void adoptsLegacyTokensOnce();
    void legacyEntriesAreNotReadWhenARefreshTokenIsStored();
    void fetchBytes_data();
    void fetchBytes();
    void tokenNeverLeavesTheServiceOrigin();
    void unreachableServerIsNotARefusal_data();
    void unreachableServerIsNotARefusal();
    void failingStoreNeverBlocksTheSession();
    void clearTokensRetriesTheRemoval();
    void sessionLeftInTheStoreIsNeverRestored();
};

// Each row pairs a canned answer with the expected outcome kind and, for refusals, the status and
// message the client should pull out. Kinds are stored as int so the column needs no meta-type for
// the enum.
void TestApiClient::decodesAnswers_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const auto value = int(Outcome::Value);
    const auto refused = int(Outcome::Refused);
    const auto badFormat = int(Outcome::BadFormat);

    QTest::newRow("200 object") << Response { 200, R"({"id":1})" } << value << 0 << QString();
    // An empty content type means the server sends no Content-Type header at all.
    QTest::newRow("204 empty") << Response { 204, "", "" } << value << 0 << QString();
    // The expected message is the first entry of the first field in body order; the second entry
    // and the later field are ignored.
    QTest::newRow("field errors: first message of the first field")
        << Response { 400, R"({"title":["Title is required.","Too short."],"due_date":["Bad date."]})" } << refused
        << 400 << QStringLiteral("Title is required.");
    // detail is chosen although the title key comes before it.
    QTest::newRow("detail wins over keys before it")
        << Response { 403, R"({"title":["Too long."],"detail":"You may not change this task."})" } << refused << 403
        << QStringLiteral("You may not change this task.");
    // The null detail, the number, the empty list, the object and the null are each skipped until
    // the first text value, which is d.
    QTest::newRow("numbers, empty lists, maps and null are passed over")
        << Response { 400, R"({"detail":null,"code":7,"a":[],"b":{"x":"y"},"c":null,"d":"Plain text error."})" }
        << refused << 400 << QStringLiteral("Plain text error.");
    // A detail that is not text is expected back as its compact JSON serialisation.
    QTest::newRow("non-text detail as JSON")
        << Response { 409, R"({"detail":{"id":3}})" } << refused << 409 << QStringLiteral(R"({"id":3})");
    // A top-level list has no keys to search, so the generic message with the status is expected.
    QTest::newRow("list answer falls back")
        << Response { 400, R"(["x"])" } << refused << 400 << QStringLiteral("Something went wrong (HTTP 400).");
    // An empty 401 gets the fixed session-expired text, while the next row's 401 with a detail
    // uses that detail instead.
    QTest::newRow("401 empty") << Response { 401, "", "" } << refused << 401
                               << QStringLiteral("Your session expired. Please log in again.");
    QTest::newRow("401 with a challenge header")
        << Response { 401, R"({"detail":"Invalid token."})", "application/json", { { "WWW-Authenticate", "Token" } } }
        << refused << 401 << QStringLiteral("Invalid token.");
    QTest::newRow("502 empty") << Response { 502, "", "" } << refused << 502
                               << QStringLiteral("Something went wrong (HTTP 502).");
    // A body that is not JSON ends as FormatError. In the next row this also holds for an error
    // status, so the parse failure is expected to take priority over the refusal.
    QTest::newRow("not JSON on success") << Response { 200, "OK" } << badFormat << 0 << QString();
    QTest::newRow("not JSON on refusal") << Response { 502, "<html>Bad gateway</html>", "text/html" } << badFormat << 0
                                         << QString();
}

void TestApiClient::decodesAnswers()
{
    QFETCH(Response, response);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, message);

    Fixture f;
    f.server.setDefault(response);
    // DELETE is used for every row, because these rows test decoding, not the method.
    const Outcome outcome = outcomeOf(f.api.del(QStringLiteral("/todos/1/")));

    QCOMPARE(int(outcome.kind), kind);
    // A Value holds a document only when a body was sent, so the 204 row expects none.
    if (kind == Outcome::Value)
        QCOMPARE(outcome.json.hasValue(), !response.body.isEmpty());
    if (kind == Outcome::Refused) {
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.message, message);
    }
}

void TestApiClient::decodesCharsets_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name"); // empty: the call fails with FormatError

    // The same text in two encodings: the two UTF-8 bytes for the accented letter, and its single
    // Latin-1 byte.
    const QByteArray utf8 = "{\"name\":\"Zo\xc3\xab\"}";
    const QByteArray latin1 = "{\"name\":\"Zo\xeb\"}";

    QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << utf8 << QStringLiteral("Zoë");
    QTest::newRow("named UTF-8") << QByteArray("application/json; charset=UTF-8") << utf8 << QStringLiteral("Zoë");
    QTest::newRow("named Latin-1") << QByteArray("application/json; charset=\"iso-8859-1\"") << latin1
                                   << QStringLiteral("Zoë");
    // Without a JSON content type the UTF-8 bytes are read one byte per character, so the accented
    // letter turns into the two characters in the expected name.
    QTest::newRow("no content type is Latin-1") << QByteArray() << utf8 << QStringLiteral("ZoÃ«");
    QTest::newRow("other type is Latin-1") << QByteArray("text/plain") << utf8 << QStringLiteral("ZoÃ«");
    // An unknown charset and UTF-8 that cannot be decoded both leave the name column empty, which
    // marks them as FormatError rows.
    QTest::newRow("unknown charset") << QByteArray("application/json; charset=x-no-such-set") << utf8 << QString();
    QTest::newRow("malformed UTF-8") << QByteArray("application/json") << latin1 << QString();
}

void TestApiClient::decodesCharsets()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, name);

    Fixture f;
    f.server.setDefault(Response { 200, body, contentType });
    const Outcome outcome = outcomeOf(f.api.get(QStringLiteral("/auth/me/")));

    if (name.isEmpty()) {
        QCOMPARE(outcome.kind, Outcome::BadFormat);
        return;
    }
    QCOMPARE(outcome.kind, Outcome::Value);
    QCOMPARE(json::requiredText(json::requireObject(outcome.json.root()), "name"), name);
}

void TestApiClient::sendsMethodsHeadersAndBodies_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("authorized");

    // ordered_json keeps insertion order, so the serialised body matches the encoded bytes
    // exactly: title, priority, due_date.
    const auto body = [] {
        nlohmann::ordered_json json;
        json["title"] = "Zoë's list";
        json["priority"] = 2;
        json["due_date"] = nullptr;
        return json;
    }();
    // The accented letter goes out as UTF-8 and due_date stays a JSON null.
    const QByteArray encoded = "{\"title\":\"Zo\xc3\xab's list\",\"priority\":2,\"due_date\":null}";
    const QByteArray plain = "application/json";
    // Rows with a body expect the charset parameter, and rows without one expect plain
    // application/json.
    const QByteArray withCharset = "application/json; charset=utf-8";

    // Paths are given relative to the API root. The client is expected to add the /api prefix and
    // keep the query unchanged.
    QTest::newRow("GET without token") << Call([](ApiClient &a) { return a.get(QStringLiteral("/todos/?done=1")); })
                                       << false << QByteArray("GET") << QStringLiteral("/api/todos/?done=1") << plain
                                       << QByteArray() << false;
    QTest::newRow("GET with token") << Call([](ApiClient &a) { return a.get(QStringLiteral("/todos/")); }) << true
                                    << QByteArray("GET") << QStringLiteral("/api/todos/") << plain << QByteArray()
                                    << true;
    QTest::newRow("POST with body") << Call([body](ApiClient &a) { return a.post(QStringLiteral("/todos/"), body); })
                                    << true << QByteArray("POST") << QStringLiteral("/api/todos/") << withCharset
                                    << encoded << true;
    QTest::newRow("POST without body") << Call([](ApiClient &a) { return a.post(QStringLiteral("/todos/3/copy/")); })
                                       << true << QByteArray("POST") << QStringLiteral("/api/todos/3/copy/") << plain
                                       << QByteArray() << true;
    QTest::newRow("PATCH") << Call([body](ApiClient &a) { return a.patch(QStringLiteral("/todos/3/"), body); }) << true
                           << QByteArray("PATCH") << QStringLiteral("/api/todos/3/") << withCharset << encoded << true;
    QTest::newRow("DELETE") << Call([](ApiClient &a) { return a.del(QStringLiteral("/todos/3/")); }) << true
                            << QByteArray("DELETE") << QStringLiteral("/api/todos/3/") << plain << QByteArray() << true;
    // The false argument is expected to leave out Authorization even though a token is held.
    QTest::newRow("account call without auth")
        << Call([body](ApiClient &a) { return a.postAccount(QStringLiteral("/token/password/"), false, body); }) << true
        << QByteArray("POST") << QStringLiteral("/api/token/password/") << withCharset << encoded << false;
    QTest::newRow("account call with auth")
        << Call([](ApiClient &a) { return a.postAccount(QStringLiteral("/sign-out/")); }) << true << QByteArray("POST")
        << QStringLiteral("/api/sign-out/") << plain << QByteArray() << true;
}

void TestApiClient::sendsMethodsHeadersAndBodies()
{
    QFETCH(Call, call);
    QFETCH(bool, signedIn);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, authorized);

    Fixture f;
    if (signedIn)
        f.signIn();
    // The answer {} lets every call end as a Value, so the checks below only look at what was
    // sent.
    f.server.setDefault(Response { 200, "{}" });
    QCOMPARE(outcomeOf(call(f.api)).kind, Outcome::Value);

    QCOMPARE(f.server.requests().size(), 1);
    const Server::Request request = f.server.requests().constFirst();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.headers.value("content-type"), contentType);
    QCOMPARE(request.body, body);
    // value() returns an empty array both for a missing header and for an empty one, so contains()
    // on the next line is what proves the header is absent.
    QCOMPARE(request.headers.value("authorization"), authorized ? "Bearer " + token.toUtf8() : QByteArray());
    QCOMPARE(request.headers.contains("authorization"), authorized);
}

void TestApiClient::uploadSendsOneFilePart()
{
    Fixture f;
    f.signIn();
    f.server.on("POST", QStringLiteral("/api/todos/3/attachments/"), Response { 201, R"({"id":9})" });
    // The explicit length is needed because the data starts with a zero byte, which would
    // otherwise end the array. The CRLF and the dash line inside check that the part is split on
    // the real boundary only.
    const QByteArray bytes("\x00\x01plan\r\n--not a boundary\xff", 24);

    const Outcome outcome
        = outcomeOf(f.api.upload(QStringLiteral("/todos/3/attachments/"), bytes, QStringLiteral("Zoë \"plan\".pdf")));

    QCOMPARE(outcome.kind, Outcome::Value);
    const Server::Request request = f.server.requests().constFirst();
    QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    QCOMPARE(request.headers.value("authorization"), "Bearer " + token.toUtf8());
    // parts() splits the body on the boundary named in the content type, so one part means the
    // bytes above did not split it.
    const QList<Server::Part> parts = request.parts();
    QCOMPARE(parts.size(), 1);
    // Quotes in the name are escaped so they cannot end the header's value early.
    QCOMPARE(parts[0].headers.value("content-disposition"),
        QByteArray("form-data; name=\"file\"; filename=\"Zo\xc3\xab %22plan%22.pdf\""));
    // The file part is sent as a generic binary type, whatever the file name.
    QCOMPARE(parts[0].headers.value("content-type"), QByteArray("application/octet-stream"));
    QCOMPARE(parts[0].body, bytes);
}

void TestApiClient::refusedTokenIsForgotten_data()
{
    QTest::addColumn<bool>("auth");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("forgotten");

    QTest::newRow("401 empty") << true << QByteArray() << QStringLiteral("Your session expired. Please log in again.")
                               << true;
    QTest::newRow("401 with detail") << true << QByteArray(R"({"detail":"Invalid token."})")
                                     << QStringLiteral("Invalid token.") << true;
    // A 401 to a request sent without a token is a refused login, not a refused token, so both
    // tokens are expected to survive.
    QTest::newRow("401 to a call without auth")
        << false << QByteArray(R"({"detail":"Wrong password."})") << QStringLiteral("Wrong password.") << false;
}

void TestApiClient::refusedTokenIsForgotten()
{
    QFETCH(bool, auth);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, forgotten);

    Fixture f;
    f.signIn();
    f.server.setDefault(Response { 401, body });
    const Outcome first = outcomeOf(f.api.postAccount(QStringLiteral("/token/password/"), auth));

    QCOMPARE(first.kind, Outcome::Refused);
    QCOMPARE(first.message, message);
    // Both tokens must go from memory and from the store together, or both stay.
    QCOMPARE(f.api.accessToken().has_value(), !forgotten);
    QCOMPARE(f.api.refreshToken().has_value(), !forgotten);
    QCOMPARE(f.store.entries().contains(QStringLiteral("kelvory_access")), !forgotten);
    QCOMPARE(f.store.entries().contains(QStringLiteral("kelvory_refresh")), !forgotten);

    // Later requests of the run go out without the refused token.
    outcomeOf(f.api.get(QStringLiteral("/todos/")));
    // Authorization is present exactly when the tokens were kept.
    QCOMPARE(f.server.requests().last().headers.contains("authorization"), !forgotten);
}

void TestApiClient::refusalOfAnEarlierTokenKeepsTheNewSession()
{
    Fixture f;
    f.signIn();
    f.server.setDefault(Response { 401, "" });
    // Holding keeps the 401 back until after a new token is saved, so the refusal arrives for a
    // token that is no longer current.
    f.server.hold();
    QSignalSpy received(&f.server, &Server::requestReceived);

    // The request with the old token is under way while a new session begins.
    QCoro::Task<JsonDocument> staleCall = f.api.get(QStringLiteral("/todos/"));
    // Waiting for the request to arrive proves it left with the old token before saveTokens runs.
    QVERIFY(received.wait());
    awaitTask(f.api.saveTokens(QStringLiteral("tok-new")));
    f.server.release();
    const Outcome outcome = outcomeOf(std::move(staleCall));

    QCOMPARE(outcome.kind, Outcome::Refused);
    // The late refusal must clear neither the new token in memory nor its stored copy.
    QCOMPARE(f.api.accessToken(), std::optional<QString>(QStringLiteral("tok-new")));
    QCOMPARE(f.store.value(QStringLiteral("kelvory_access")), std::optional<QString>(QStringLiteral("tok-new")));
}

void TestApiClient::adoptsLegacyTokensOnce()
{
    Fixture f;
    // Only the access entry under the other prefix exists; no current key and no refresh entry are
    // stored.
    f.store.set(QStringLiteral("quenby_access"), QStringLiteral("legacy-access"));

    awaitTask(f.api.loadTokens());

    // Expected order: both current keys are read and found empty, then both older keys are read.
    // The found access token is written under the current key before the older entries are
    // removed, and both older keys are removed even though only one existed.
    QCOMPARE(f.store.operations(),
        (QStringList { "read kelvory_access", "read kelvory_refresh", "read quenby_access", "read quenby_refresh",
            "write kelvory_access", "remove quenby_access", "remove quenby_refresh" }));
    QCOMPARE(f.store.entries(), (QMap<QString, QString> { { "kelvory_access", "legacy-access" } }));
    QCOMPARE(f.api.accessToken(), std::optional<QString>(QStringLiteral("legacy-access")));
    QCOMPARE(f.api.refreshToken(), std::nullopt);

    f.store.clearOperations();
    // A second client over the same store stands for the next start. It finds the current key and
    // never touches the older ones again.
    ApiClient nextRun(&f.network, &f.store, f.server.base());
    awaitTask(nextRun.loadTokens());
    QCOMPARE(f.store.operations(), (QStringList { "read kelvory_access", "read kelvory_refresh" }));
    QCOMPARE(nextRun.accessToken(), std::optional<QString>(QStringLiteral("legacy-access")));
}

void TestApiClient::legacyEntriesAreNotReadWhenARefreshTokenIsStored()
{
    Fixture f;
    // A stored refresh token alone is enough to skip the older keys, even with no access token, so
    // the older access entry is not adopted.
    f.store.set(QStringLiteral("kelvory_refresh"), QStringLiteral("refresh-1"));
    f.store.set(QStringLiteral("quenby_access"), QStringLiteral("legacy-access"));

    awaitTask(f.api.loadTokens());

    QCOMPARE(f.store.operations(), (QStringList { "read kelvory_access", "read kelvory_refresh" }));
    QCOMPARE(f.api.accessToken(), std::nullopt);
    QCOMPARE(f.api.refreshToken(), std::optional<QString>(QStringLiteral("refresh-1")));
}

void TestApiClient::fetchBytes_data()
{
    QTest::addColumn<Response>("response");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");

    // The explicit length keeps the zero byte in the file data.
    QTest::newRow("file") << Response { 200, QByteArray("%PDF\x00\xff", 6), "application/pdf" } << int(Outcome::Value)
                          << 0;
    // A 404 with a body that is not JSON still ends as a refusal, not a FormatError, with the
    // fixed message checked below.
    QTest::newRow("refusal body is not read") << Response { 404, "not json" } << int(Outcome::Refused) << 404;
}

void TestApiClient::fetchBytes()
{
    QFETCH(Response, response);
    QFETCH(int, kind);
    QFETCH(int, status);

    Fixture f;
    f.signIn();
    f.server.setDefault(response);
    // An absolute URL is passed. The server must see the path and query as given, and the token
    // goes with it because the origin is the service's own.
    const Outcome outcome = outcomeOf(f.api.fetchBytes(QUrl(f.server.base() + "/media/a.pdf?sig=1")));

    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(f.server.requests().constFirst().path, QStringLiteral("/media/a.pdf?sig=1"));
    QCOMPARE(f.server.requests().constFirst().headers.value("authorization"), "Bearer " + token.toUtf8());
    if (kind == Outcome::Value) {
        QCOMPARE(outcome.bytes, response.body);
    } else {
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.message, QStringLiteral("Could not fetch that file."));
    }
}

void TestApiClient::tokenNeverLeavesTheServiceOrigin()
{
    Fixture f;
    f.signIn();
    // A second server on its own port is a different origin.
    Server other;
    other.setDefault(Response { 200, "elsewhere", "text/plain" });
    // The redirect target is an absolute URL on the same host and port, so it counts as the same
    // origin.
    f.server.on("GET", QStringLiteral("/media/inside"),
        Response { 302, "", "", { { "Location", f.server.base().toUtf8() + "/media/moved" } } });
    f.server.on("GET", QStringLiteral("/media/moved"), Response { 200, "moved", "text/plain" });
    f.server.on("GET", QStringLiteral("/media/outside"),
        Response { 302, "", "", { { "Location", other.base().toUtf8() + "/file" } } });

    // Another origin: no token, and its 401 does not end the session.
    QCOMPARE(outcomeOf(f.api.fetchBytes(QUrl(other.base() + "/file"))).bytes, QByteArray("elsewhere"));
    QVERIFY(!other.requests().constFirst().headers.contains("authorization"));
    // A 401 from the other origin is returned as a refusal but must leave the session's token in
    // place.
    other.setDefault(Response { 401, "" });
    QCOMPARE(outcomeOf(f.api.fetchBytes(QUrl(other.base() + "/file"))).status, 401);
    QCOMPARE(f.api.accessToken(), std::optional<QString>(token));

    // A redirect within the origin is followed with the token.
    QCOMPARE(outcomeOf(f.api.fetchBytes(QUrl(f.server.base() + "/media/inside"))).bytes, QByteArray("moved"));
    QCOMPARE(f.server.requests().last().headers.value("authorization"), "Bearer " + token.toUtf8());

    // A redirect to another origin is not followed: the 3xx is the answer.
    other.clearRequests();
    const Outcome outside = outcomeOf(f.api.fetchBytes(QUrl(f.server.base() + "/media/outside")));
    QCOMPARE(outside.kind, Outcome::Refused);
    QCOMPARE(outside.status, 302);
    QVERIFY(other.requests().isEmpty());
}

void TestApiClient::unreachableServerIsNotARefusal_data()
{
    QTest::addColumn<bool>("listening");

    QTest::newRow("server never answers") << true;
    QTest::newRow("connection refused") << false;
}

void TestApiClient::unreachableServerIsNotARefusal()
{
    QFETCH(bool, listening);

    QNetworkAccessManager network;
    MemorySecureStore store;
    // Built in place so it can be destroyed after its base is read. Resetting it closes the port,
    // so the second row gets a refused connection.
    std::optional<Server> server(std::in_place);
    // In the listening row the request is recorded but never answered, so only the transfer
    // timeout can end the call.
    server->setDefault(Response::never());
    const QString base = server->base();
    if (!listening)
        server.reset();
    ApiClient api(&network, &store, base);
    // A short timeout keeps the never-answering row brief.
    api.setTransferTimeout(300);

    const Outcome outcome = outcomeOf(api.get(QStringLiteral("/todos/")));
    // Failed means the call raised neither ApiException nor FormatError, so a dead server is not
    // mistaken for a refusal.
    QCOMPARE(outcome.kind, Outcome::Failed);
}

void TestApiClient::failingStoreNeverBlocksTheSession()
{
    Fixture f;
    f.store.set(QStringLiteral("kelvory_access"), QStringLiteral("stored"));
    // Every store operation now fails, including the read of the entry set just above.
    f.store.setFailing(true);
    LogCapture log;

    awaitTask(f.api.loadTokens());
    QCOMPARE(f.api.accessToken(), std::nullopt);
    // The failed load leaves no token and logs exactly one line.
    QCOMPARE(log.lines().size(), 1);

    // The token is still used in memory after the store refuses the write; the second log line
    // says it will not be remembered.
    awaitTask(f.api.saveTokens(token));
    QCOMPARE(f.api.accessToken(), std::optional<QString>(token));
    QCOMPARE(log.lines().size(), 2);
    QVERIFY(log.lines().last().contains(QStringLiteral("not be remembered")));
    outcomeOf(f.api.get(QStringLiteral("/auth/me/")));
    QCOMPARE(f.server.requests().last().headers.value("authorization"), "Bearer " + token.toUtf8());

    // The in-memory token is cleared although the failing store keeps its stored entry.
    awaitTask(f.api.clearTokens());
    QCOMPARE(f.api.accessToken(), std::nullopt);
    QCOMPARE(f.store.value(QStringLiteral("kelvory_access")), std::optional<QString>(QStringLiteral("stored")));
    // No captured line, from the load, the save or the clear, may contain the token.
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(token), qPrintable(line));
}

void TestApiClient::clearTokensRetriesTheRemoval()
{
    Fixture f;
    f.signIn();
    // The next two store operations fail. Three removals of the access key are expected, two
    // failing and a third succeeding, before the refresh key is removed once.
    f.store.failNext(2);
    awaitTask(f.api.clearTokens());
    QCOMPARE(f.store.operations(),
        (QStringList {
            "remove kelvory_access", "remove kelvory_access", "remove kelvory_access", "remove kelvory_refresh" }));
    QVERIFY(f.store.entries().isEmpty());
}

void TestApiClient::sessionLeftInTheStoreIsNeverRestored()
{
    Fixture f;
    MemorySharedStore marks;
    // This client also gets a shared store, where the ended-session mark is written.
    ApiClient api(&f.network, &f.store, f.server.base(), &marks);
    awaitTask(api.saveTokens(token));
    f.store.setFailing(true);
    // With the store failing, clearing ends the session in memory but leaves the token stored, so
    // a mark is expected instead.
    awaitTask(api.clearTokens());
    QCOMPARE(api.accessToken(), std::nullopt);
    QCOMPARE(f.store.value(QStringLiteral("kelvory_access")), std::optional<QString>(token));
    const auto mark = marks.readText(QStringLiteral("ended_session"));
    // The mark must be present and non-empty, yet never the token itself.
    QVERIFY(mark && !mark->isEmpty());
    QVERIFY2(!mark->contains(token), "the mark never holds the token itself");

    // The next start finds the ended token, does not restore it and removes it.
    f.store.setFailing(false);
    ApiClient nextRun(&f.network, &f.store, f.server.base(), &marks);
    // The next start finds the stored token marked as ended. It does not restore it, removes the
    // entries and leaves the mark as an empty string rather than absent.
    awaitTask(nextRun.loadTokens());
    QCOMPARE(nextRun.accessToken(), std::nullopt);
    QVERIFY(f.store.entries().isEmpty());
    QCOMPARE(marks.readText(QStringLiteral("ended_session")), std::optional<QString>(QString()));

    // A session begun later is restored as usual.
    awaitTask(nextRun.saveTokens(QStringLiteral("tok-later")));
    ApiClient thirdRun(&f.network, &f.store, f.server.base(), &marks);
    awaitTask(thirdRun.loadTokens());
    QCOMPARE(thirdRun.accessToken(), std::optional<QString>(QStringLiteral("tok-later")));
}

// A QCoreApplication main without a GUI; its event loop carries the network replies and coroutine
// resumptions.
QTEST_GUILESS_MAIN(TestApiClient)
#include "test_api_client.moc"
