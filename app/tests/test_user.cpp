/*
 * Checks that User::fromJson reads a parsed JSON object into a User, that it throws FormatError on
 * a missing or mistyped id, a mistyped field or a non-object, and how displayName and initials are
 * derived from the three name fields. Each check is a data-driven QTest pair: the _data slot adds
 * named rows and the matching slot fetches them and compares.
 */
#include "models/json_document.h"
#include "models/json_read.h"
#include "models/user.h"

#include <QTest>

class TestUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromJson_data();
    void fromJson();
    void fromJsonRefuses_data();
    void fromJsonRefuses();
    void derivedNames_data();
    void derivedNames();
};

void TestUser::fromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<User>("expected");

    // The fourth User argument is one more than week_starts_on on the wire: 0 here gives 1, and
    // the next row's 6 gives 7.
    QTest::newRow("complete") << QByteArray(R"({"id":1,"email":"a@b.c","username":"ann","name":"Ann Lee",)"
                                            R"("week_starts_on":0,"show_weekend":true})")
                              << User("a@b.c", "ann", "Ann Lee", 1, true);
    QTest::newRow("sunday is 6 on the wire") << QByteArray(R"({"id":1,"week_starts_on":6})")
                                             << User("", "", "", 7, false);
    // A JSON null counts as absent for every key but id, which must be an integer (see
    // fromJsonRefuses).
    QTest::newRow("nulls give defaults")
        << QByteArray(R"({"id":1,"email":null,"username":null,"name":null,"week_starts_on":null,"show_weekend":null})")
        << User("", "", "", 1, false);
    QTest::newRow("missing keys give defaults") << QByteArray(R"({"id":7})") << User("", "", "", 1, false);
    QTest::newRow("unknown keys ignored") << QByteArray(R"({"id":7,"extra":[1,2],"name":"Zoë"})")
                                          << User("", "", "Zoë", 1, false);
}

void TestUser::fromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(User, expected);
    // root() of the parsed document goes straight to fromJson, so a top-level array reaches it and
    // must throw.
    QCOMPARE(User::fromJson(JsonDocument::parse(json).root()), expected);
}

void TestUser::fromJsonRefuses_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("missing id") << QByteArray(R"({"email":"a@b.c"})");
    QTest::newRow("id as text") << QByteArray(R"({"id":"1"})");
    QTest::newRow("id null") << QByteArray(R"({"id":null})");
    QTest::newRow("email a number") << QByteArray(R"({"id":1,"email":5})");
    QTest::newRow("show_weekend a text") << QByteArray(R"({"id":1,"show_weekend":"true"})");
    // A whole number is required: 1.5 throws even though the key itself may be left out.
    QTest::newRow("week_starts_on a real") << QByteArray(R"({"id":1,"week_starts_on":1.5})");
    QTest::newRow("not an object") << QByteArray(R"([{"id":1}])");
}

void TestUser::fromJsonRefuses()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatError, User::fromJson(JsonDocument::parse(json).root()));
}

void TestUser::derivedNames_data()
{
    QTest::addColumn<User>("user");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("initials");

    // Initials are the first two characters of the display name, upper-cased, not the first
    // letters of its words: "ann lee" gives "AN".
    QTest::newRow("name first") << User("ann@x.org", "ann", "ann lee", 1, false) << "ann lee" << "AN";
    QTest::newRow("username when no name") << User("ann@x.org", "bo", "", 1, false) << "bo" << "BO";
    QTest::newRow("e-mail when nothing else") << User("zed@x.org", "", "", 1, false) << "zed@x.org" << "ZE";
    QTest::newRow("one character") << User("", "", "q", 1, false) << "q" << "Q";
    // The display name keeps its spaces; only the initials skip them, so "  eve " gives "EV".
    QTest::newRow("spaces trimmed") << User("", "", "  eve ", 1, false) << "  eve " << "EV";
    QTest::newRow("all empty") << User() << "" << "";
    // A character outside the basic plane counts as one, so "😀x" gives the emoji plus "X" rather
    // than half of it.
    QTest::newRow("emoji kept whole") << User("", "", "😀x", 1, false) << "😀x" << "😀X";
}

void TestUser::derivedNames()
{
    QFETCH(User, user);
    QFETCH(QString, displayName);
    QFETCH(QString, initials);
    QCOMPARE(user.displayName(), displayName);
    QCOMPARE(user.initials(), initials);
}

QTEST_GUILESS_MAIN(TestUser)
#include "test_user.moc"
