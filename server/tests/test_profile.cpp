// Reading and changing the signed-in person's profile, and the answers to malformed requests.

#include "accounts/passwords.h"
#include "accounts/users.h"
#include "support/service_fixture.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Tests the profile endpoint end to end through one shared fixture holding two accounts, with only
// the first one signed in. initTestCase builds the fixture once, and init restores both accounts
// before every test row. Each row then sends a GET or PATCH with the stored token and compares
// exact response bytes, so key order and formatting count. For the write rows, the test also reads
// the profile back and checks the other account and the stored password, showing that a change
// touches only what it names.
const QString mePath = QStringLiteral("/api/auth/me/");
// The exact bytes a GET must return for the restored first account. Later rows derive their
// expected bodies by string replacement on this value, so a change here ripples into them.
const QByteArray annProfile
    = R"({"id":1,"email":"ann@example.com","username":"ann","name":"Ann Smith","week_starts_on":0,"show_weekend":true})";

} // namespace

class ProfileTest : public QObject
{
    Q_OBJECT

private:
    // One service for all rows (hashing passwords is slow on purpose); init() puts Ann (id 1,
    // signed in) and Bob (id 2) back as they were.
    std::unique_ptr<ServiceFixture> m_service;
    // Bearer token for the first account, obtained once in initTestCase; it stays valid because no
    // test here signs out.
    QString m_token;

    // Both helpers authenticate as the first account; profile() returns only the body so it can be
    // compared directly against the expected JSON.
    Answer patch(const QByteArray &body) { return m_service->send("PATCH", mePath, body, m_token); }
    QByteArray profile() { return m_service->send("GET", mePath, {}, m_token).body; }

private Q_SLOTS:
    void initTestCase()
    {
        // Built on the heap so it can be made once here rather than in the constructor and kept
        // for every test function and row.
        m_service = std::make_unique<ServiceFixture>();
        m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"), QStringLiteral("Ann Smith"));
        m_service->addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"), QStringLiteral("Bob"));
        m_token = m_service->signIn(QStringLiteral("ann"));
    }

    // QtTest calls init before every test function and before every data row, so each PATCH row
    // starts from the same two profiles regardless of what earlier rows changed.
    void init()
    {
        using kelvory::server::UserRecord;
        // The fields run id, email, username, name, an empty fifth field, week start 0 and weekend
        // shown, which matches the values in the constant expected body.
        kelvory::server::updateProfile(m_service->db(),
            UserRecord { 1, QStringLiteral("ann@example.com"), QStringLiteral("ann"), QStringLiteral("Ann Smith"), {},
                0, true });
        kelvory::server::updateProfile(m_service->db(),
            UserRecord {
                2, QStringLiteral("bob@example.com"), QStringLiteral("bob"), QStringLiteral("Bob"), {}, 0, true });
    }

    void readsProfileWithKeysInOrder()
    {
        const Answer answer = m_service->send("GET", mePath, {}, m_token);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.header("Content-Type").startsWith("application/json"));
        QCOMPARE(answer.body, annProfile);
    }

    // Each row pairs a PATCH body with the full profile both the answer and a later GET must show;
    // keys absent from the body keep their restored values.
    void changesOnlyTheKeysItCarries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        // An empty object is a valid PATCH that changes nothing and still answers 200 with the
        // whole profile.
        QTest::newRow("nothing") << QByteArray("{}") << annProfile;
        QTest::newRow("weekend only")
            << QByteArray(R"({"show_weekend":false})")
            << QByteArray(annProfile).replace("\"show_weekend\":true", "\"show_weekend\":false");
        QTest::newRow("all five")
            << QByteArray(
                   R"({"name":"Ann B","username":"annb","email":" ANN.B@Example.com ","week_starts_on":6,"show_weekend":false})")
            << QByteArray(
                   R"({"id":1,"email":"ANN.B@Example.com","username":"annb","name":"Ann B","week_starts_on":6,"show_weekend":false})");
        // A JSON null for the name is accepted and stored as an empty string rather than refused,
        // unlike null for the e-mail.
        QTest::newRow("null name empties it")
            << QByteArray(R"({"name":null})") << QByteArray(annProfile).replace("Ann Smith", "");
        // Changing only the case of one's own address is not treated as clashing with an existing
        // address, even though the taken-address check ignores case.
        QTest::newRow("own e-mail in another case") << QByteArray(
            R"({"email":"ANN@example.com"})") << QByteArray(annProfile).replace("ann@example.com", "ANN@example.com");
        // The id, password, hash and staff keys are silently dropped; only the known name key
        // takes effect, and the later password check shows the password was not replaced.
        QTest::newRow("id and unknown keys ignored")
            << QByteArray(R"({"id":2,"password":"hijacked1","password_hash":"x","is_staff":true,"name":"Ann"})")
            << QByteArray(annProfile).replace("Ann Smith", "Ann");
    }

    void changesOnlyTheKeysItCarries()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        const Answer answer = patch(body);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body, expected);
        // Reading back separately shows the change was stored, not merely echoed in the PATCH
        // answer.
        QCOMPARE(profile(), expected);
        // Nothing else moved: Bob is untouched and Ann's password is still hers.
        const auto bob = kelvory::server::findUserById(m_service->db(), 2);
        QVERIFY(bob && bob->email == QStringLiteral("bob@example.com") && bob->username == QStringLiteral("bob"));
        // The password check relies on the fixture having created the account with the password
        // used throughout these tests.
        const auto ann = kelvory::server::findUserById(m_service->db(), 1);
        QVERIFY(kelvory::server::verifyPassword(ann->passwordHash, QStringLiteral("correct horse")));
    }

    // Every row must answer 400 with exactly the given error body; per-field errors are arrays of
    // messages keyed by field name.
    void refusesInvalidValues_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("e-mail without domain")
            << QByteArray(R"({"email":"ann@"})") << QByteArray(R"({"email":["Enter a valid email address."]})");
        QTest::newRow("e-mail without dot") << QByteArray(R"({"email":"ann@localhost"})")
                                            << QByteArray(R"({"email":["Enter a valid email address."]})");
        QTest::newRow("e-mail with two @") << QByteArray(R"({"email":"a@b@example.com"})")
                                           << QByteArray(R"({"email":["Enter a valid email address."]})");
        QTest::newRow("e-mail a number") << QByteArray(R"({"email":5})")
                                         << QByteArray(R"({"email":["Not a valid string."]})");
        QTest::newRow("e-mail null") << QByteArray(R"({"email":null})")
                                     << QByteArray(R"({"email":["This field may not be null."]})");
        QTest::newRow("blank user name") << QByteArray(R"({"username":"  "})")
                                         << QByteArray(R"({"username":["This field may not be blank."]})");
        QTest::newRow("user name with space")
            << QByteArray(R"({"username":"ann smith"})")
            << QByteArray(
                   R"({"username":["Enter a valid username. It may contain only letters, digits and . _ - characters."]})");
        QTest::newRow("user name with @")
            << QByteArray(R"({"username":"ann@home"})")
            << QByteArray(
                   R"({"username":["Enter a valid username. It may contain only letters, digits and . _ - characters."]})");
        // The limit is 150 characters, so 151 repeated letters is the smallest input that must
        // fail.
        QTest::newRow("user name of 151")
            << (R"({"username":")" + QByteArray(151, 'a') + R"("})")
            << QByteArray(R"({"username":["Ensure this field has no more than 150 characters."]})");
        QTest::newRow("name of 151") << (R"({"name":")" + QByteArray(151, 'a')
            + R"("})") << QByteArray(R"({"name":["Ensure this field has no more than 150 characters."]})");
        QTest::newRow("week starts on 7") << QByteArray(
            R"({"week_starts_on":7})") << QByteArray(R"({"week_starts_on":["Ensure this value is between 0 and 6."]})");
        QTest::newRow("week starts on -1")
            << QByteArray(R"({"week_starts_on":-1})")
            << QByteArray(R"({"week_starts_on":["Ensure this value is between 0 and 6."]})");
        // Only JSON integers are accepted: a fraction, a numeric string and a boolean all get the
        // same message, so no coercion happens.
        QTest::newRow("week starts on 2.5") << QByteArray(R"({"week_starts_on":2.5})")
                                            << QByteArray(R"({"week_starts_on":["A valid integer is required."]})");
        QTest::newRow("week starts on text") << QByteArray(R"({"week_starts_on":"3"})")
                                             << QByteArray(R"({"week_starts_on":["A valid integer is required."]})");
        QTest::newRow("week starts on true") << QByteArray(R"({"week_starts_on":true})")
                                             << QByteArray(R"({"week_starts_on":["A valid integer is required."]})");
        QTest::newRow("weekend as text") << QByteArray(R"({"show_weekend":"yes"})")
                                         << QByteArray(R"({"show_weekend":["Must be a valid boolean."]})");
        QTest::newRow("weekend as 1") << QByteArray(R"({"show_weekend":1})")
                                      << QByteArray(R"({"show_weekend":["Must be a valid boolean."]})");
        QTest::newRow("name as list") << QByteArray(R"({"name":["Ann"]})")
                                      << QByteArray(R"({"name":["Not a valid string."]})");
        // The name is valid and so has no entry; the errors list the e-mail before show_weekend
        // even though the request sent them the other way round, so their order does not follow
        // the request.
        QTest::newRow("several, in key order")
            << QByteArray(R"({"show_weekend":null,"name":"Ann B","email":"nope"})")
            << QByteArray(
                   R"({"email":["Enter a valid email address."],"show_weekend":["This field may not be null."]})");
        QTest::newRow("taken e-mail, other case") << QByteArray(R"({"email":"BOB@Example.com"})")
                                                  << QByteArray(R"({"email":["This email is already in use."]})");
        QTest::newRow("taken user name") << QByteArray(R"({"username":"bob"})")
                                         << QByteArray(R"({"username":["This username is already taken."]})");
        // Uniqueness errors for both fields are reported together, with username before email.
        QTest::newRow("both taken")
            << QByteArray(R"({"email":"bob@example.com","username":"bob"})")
            << QByteArray(
                   R"({"username":["This username is already taken."],"email":["This email is already in use."]})");
        // Unparseable JSON and a body that is not an object get a single "detail" message instead
        // of per-field errors.
        QTest::newRow("not JSON") << QByteArray("{name: Ann}")
                                  << QByteArray(R"({"detail":"The request body is not valid JSON."})");
        QTest::newRow("not an object") << QByteArray("null")
                                       << QByteArray(R"({"detail":"The request body must be a JSON object."})");
    }

    void refusesInvalidValues()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        const Answer answer = patch(body);
        // The whole request is refused, so the profile checked below still matches its restored
        // state even where some fields were valid.
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body, expected);
        // A refused change changes nothing, not even its valid parts.
        QCOMPARE(profile(), annProfile);
    }

    // Covers routing errors: 404 for unknown paths, including a missing trailing slash, and 405
    // with an Allow header listing the methods the path does accept.
    void answersUnknownPathsAndMethods_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("allow");
        QTest::newRow("unknown path") << QByteArray("GET") << "/api/nowhere/" << 404 << QByteArray();
        QTest::newRow("missing final slash") << QByteArray("GET") << "/api/auth/me" << 404 << QByteArray();
        QTest::newRow("outside the API") << QByteArray("GET") << "/favicon.ico" << 404 << QByteArray();
        // "GET, PATCH" is the exact Allow value expected for the profile path: comma-separated,
        // with a space after each comma.
        QTest::newRow("PUT on the profile") << QByteArray("PUT") << "/api/auth/me/" << 405 << QByteArray("GET, PATCH");
        QTest::newRow("GET on sign-in") << QByteArray("GET") << "/api/token/password/" << 405 << QByteArray("POST");
        QTest::newRow("DELETE on sign-out") << QByteArray("DELETE") << "/api/sign-out/" << 405 << QByteArray("POST");
    }

    void answersUnknownPathsAndMethods()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, allow);
        const Answer answer = m_service->send(method, path, {}, m_token);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.header("Allow"), allow);
        // A 404 has an empty Allow header; a 405 names the method in escaped quotes, so PUT gives
        // {"detail":"Method \"PUT\" not allowed."}.
        if (status == 404)
            QCOMPARE(answer.body, QByteArray(R"({"detail":"Not found."})"));
        else
            QCOMPARE(answer.body, "{\"detail\":\"Method \\\"" + method + "\\\" not allowed.\"}");
    }
};

QTEST_GUILESS_MAIN(ProfileTest)
#include "test_profile.moc"
