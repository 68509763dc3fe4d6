/*
 * Checks the JSON layer: `JsonDocument::parse` either yields a document or throws `FormatError`,
 * and copies keep the parsed data alive after the original is gone. The `json::` readers are
 * strict about types. Required readers throw on absent, null or mistyped members. Optional readers
 * turn only absent or null into their fallback and still throw on a wrong type. A table of text,
 * reader lambda and expected `QVariant` drives the reader test. An invalid `QVariant` in that
 * table means the read must throw.
 */
#include "models/json_document.h"
#include "models/json_read.h"

#include <QTest>

#include <functional>

using ReadCheck = std::function<QVariant(const simdjson::dom::object &)>;
// Registering the `std::function` alias lets it be a `QTest` data column.
Q_DECLARE_METATYPE(ReadCheck)

namespace {

// Throws `FormatError` through `requireObject` when the root is not an object, so every reader
// row's text must be an object.
simdjson::dom::object objectOf(const JsonDocument &document)
{
    return json::requireObject(document.root());
}

} // namespace

class TestJsonRead : public QObject
{
    Q_OBJECT

private slots:
    void parsesOrRefuses_data();
    void parsesOrRefuses();
    void copiesShareTheParsedData();
    void readers_data();
    void readers();
    void asTextKeepsTextsAndWritesOtherValuesAsJson();
};

void TestJsonRead::parsesOrRefuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("hasValue");

    QTest::newRow("object") << QByteArray(R"({"a":1})") << true << true;
    QTest::newRow("list") << QByteArray("[1,2]") << true << true;
    QTest::newRow("plain value") << QByteArray("true") << true << true;
    // Empty input parses to a document without a value, yet whitespace alone is refused as
    // malformed.
    QTest::newRow("empty text") << QByteArray() << true << false;
    QTest::newRow("html") << QByteArray("<html>Bad gateway</html>") << false << false;
    QTest::newRow("cut short") << QByteArray(R"({"a":)") << false << false;
    QTest::newRow("blank") << QByteArray("  ") << false << false;
}

void TestJsonRead::parsesOrRefuses()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(bool, hasValue);

    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(FormatError, JsonDocument::parse(text));
        return;
    }
    QCOMPARE(JsonDocument::parse(text).hasValue(), hasValue);
}

void TestJsonRead::copiesShareTheParsedData()
{
    // The copy outlives the scope of the parsed original, so reading "title" only works if the
    // parsed data is shared rather than tied to the first document.
    JsonDocument copy;
    {
        const JsonDocument original = JsonDocument::parse(R"({"title":"Buy milk"})");
        copy = original;
    }
    QCOMPARE(json::requiredText(objectOf(copy), "title"), QStringLiteral("Buy milk"));
}

void TestJsonRead::readers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ReadCheck>("read");
    QTest::addColumn<QVariant>("expected"); // invalid QVariant: FormatError expected

    // Each lambda reads one fixed member ("n", "t", "b" or "l") from the parsed object and wraps
    // the result so every row compares as a `QVariant`.
    const auto requiredInt = [](const auto &o) { return QVariant(json::requiredInt(o, "n")); };
    const auto optionalInt = [](const auto &o) {
        const auto value = json::optionalInt(o, "n");
        // "none" marks an absent or null value, keeping it apart from both a real number and a
        // throw.
        return value ? QVariant(*value) : QVariant(QStringLiteral("none"));
    };
    const auto requiredText = [](const auto &o) { return QVariant(json::requiredText(o, "t")); };
    const auto optionalText
        = [](const auto &o) { return QVariant(json::optionalText(o, "t", QStringLiteral("fallback"))); };
    const auto optionalBool = [](const auto &o) { return QVariant(json::optionalBool(o, "b", true)); };
    // Yields the element count of "l", and `requireArray` throws when that member is not an array.
    const auto requireArray
        = [](const auto &o) { return QVariant(qint64(json::requireArray(o.at_key("l").value_unsafe()).size())); };

    QTest::newRow("int") << QByteArray(R"({"n":42})") << ReadCheck(requiredInt) << QVariant(qint64(42));
    QTest::newRow("int missing") << QByteArray("{}") << ReadCheck(requiredInt) << QVariant();
    QTest::newRow("int null") << QByteArray(R"({"n":null})") << ReadCheck(requiredInt) << QVariant();
    // Neither a real nor a numeric string is coerced to an integer; both must throw.
    QTest::newRow("int given as real") << QByteArray(R"({"n":4.5})") << ReadCheck(requiredInt) << QVariant();
    QTest::newRow("int given as text") << QByteArray(R"({"n":"42"})") << ReadCheck(requiredInt) << QVariant();
    QTest::newRow("optional int missing")
        << QByteArray("{}") << ReadCheck(optionalInt) << QVariant(QStringLiteral("none"));
    QTest::newRow("optional int null") << QByteArray(R"({"n":null})") << ReadCheck(optionalInt)
                                       << QVariant(QStringLiteral("none"));
    // Unlike absent or null, a member of the wrong type makes the optional reader throw.
    QTest::newRow("optional int wrong type") << QByteArray(R"({"n":true})") << ReadCheck(optionalInt) << QVariant();
    QTest::newRow("text") << QByteArray(R"({"t":"Zo\u00eb"})") << ReadCheck(requiredText)
                          << QVariant(QStringLiteral("Zoë"));
    QTest::newRow("text missing") << QByteArray("{}") << ReadCheck(requiredText) << QVariant();
    QTest::newRow("text given as number") << QByteArray(R"({"t":1})") << ReadCheck(requiredText) << QVariant();
    QTest::newRow("optional text null") << QByteArray(R"({"t":null})") << ReadCheck(optionalText)
                                        << QVariant(QStringLiteral("fallback"));
    // Only null falls back. An empty string is a real value and is returned as it is.
    QTest::newRow("optional text empty") << QByteArray(R"({"t":""})") << ReadCheck(optionalText)
                                         << QVariant(QString(""));
    QTest::newRow("optional text wrong type") << QByteArray(R"({"t":[]})") << ReadCheck(optionalText) << QVariant();
    QTest::newRow("bool") << QByteArray(R"({"b":false})") << ReadCheck(optionalBool) << QVariant(false);
    QTest::newRow("bool missing") << QByteArray("{}") << ReadCheck(optionalBool) << QVariant(true);
    // 0 is not taken as false; only JSON booleans pass.
    QTest::newRow("bool given as number") << QByteArray(R"({"b":0})") << ReadCheck(optionalBool) << QVariant();
    QTest::newRow("array") << QByteArray(R"({"l":[1,2,3]})") << ReadCheck(requireArray) << QVariant(qint64(3));
    QTest::newRow("array given as object") << QByteArray(R"({"l":{}})") << ReadCheck(requireArray) << QVariant();
}

void TestJsonRead::readers()
{
    QFETCH(QByteArray, text);
    QFETCH(ReadCheck, read);
    QFETCH(QVariant, expected);

    const JsonDocument document = JsonDocument::parse(text);
    // Rows with an invalid expected value are the ones where the read must throw `FormatError`.
    if (!expected.isValid()) {
        QVERIFY_THROWS_EXCEPTION(FormatError, read(objectOf(document)));
        return;
    }
    QCOMPARE(read(objectOf(document)), expected);
}

void TestJsonRead::asTextKeepsTextsAndWritesOtherValuesAsJson()
{
    // Strings come back without quotes. Numbers, objects and null come back as compact JSON, so
    // the spaces in `[1, true]` are dropped.
    const JsonDocument document = JsonDocument::parse(R"(["Zoë", 7, {"b":[1, true]}, null])");
    const simdjson::dom::array list = json::requireArray(document.root());
    QStringList texts;
    for (const simdjson::dom::element value : list)
        texts.append(json::asText(value));
    QCOMPARE(texts,
        (QStringList {
            QStringLiteral("Zoë"), QStringLiteral("7"), QStringLiteral(R"({"b":[1,true]})"), QStringLiteral("null") }));
}

QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
