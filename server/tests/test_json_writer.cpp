// The JSON writer behind large answers: its text reads back as what was written, and strings come out
// byte for byte as nlohmann's dump() writes them, so answers keep their ETags whichever path built them.

#include "http/json_writer.h"

#include <QTest>

#include <nlohmann/json.hpp>

using kelvory::server::JsonWriter;

class JsonWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesStringsAsDumpDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("Buy bread");
        QTest::newRow("quote and backslash") << QStringLiteral(R"(say "hi" \ bye)");
        QTest::newRow("short escapes") << QStringLiteral("a\bb\fc\nd\re\tf");
        QTest::newRow("other control characters") << QString::fromUtf8("\x01\x1f\x7f end");
        QTest::newRow("escape at both ends") << QStringLiteral("\n middle \"");
        QTest::newRow("beyond ASCII") << QStringLiteral(u"Grüße, 東京 🎉 /slash\u2028");
    }

    void writesStringsAsDumpDoes()
    {
        QFETCH(QString, text);
        std::string written;
        JsonWriter(written).string(text);
        QCOMPARE(QByteArray::fromStdString(written),
            QByteArray::fromStdString(nlohmann::ordered_json(text.toStdString()).dump()));
    }

    void placesSeparators()
    {
        std::string written;
        {
            JsonWriter json(written);
            json.beginArray();
            json.beginObject();
            json.key("id");
            json.integer(-9007199254740993LL);
            json.key("done");
            json.boolean(false);
            json.key("due");
            json.null();
            json.key("tags");
            json.beginArray();
            json.endArray();
            json.key("extra");
            json.raw(R"([{"a":1}])");
            json.endObject();
            json.beginObject();
            json.endObject();
            json.string(std::string_view("utf-8 \xc3\xa9"));
            json.endArray();
        }
        QCOMPARE(QByteArray::fromStdString(written),
            QByteArray(
                R"([{"id":-9007199254740993,"done":false,"due":null,"tags":[],"extra":[{"a":1}]},{},"utf-8 é"])"));
        QVERIFY(nlohmann::ordered_json::accept(written));
    }

    // The writer appends to what the string already holds, and separates top-level values it writes
    // one after another (the task list gathers each task's reminders this way). The string holds
    // exactly the text once the writer is gone, however often it grew meanwhile.
    void appendsToTheText()
    {
        std::string written = "[";
        {
            JsonWriter json(written);
            json.beginObject();
            json.key("ids");
            json.rawArray("1,2");
            json.endObject();
            json.rawArray("");
        }
        QCOMPARE(QByteArray::fromStdString(written), QByteArray(R"([{"ids":[1,2]},[])"));

        std::string expected = written + "[";
        {
            JsonWriter json(written);
            json.beginArray();
            for (qint64 number = -5000; number < 5000; ++number) {
                json.integer(number * 1'000'003);
                expected += std::to_string(number * 1'000'003) + ',';
            }
            json.endArray();
        }
        expected.back() = ']';
        QCOMPARE(QByteArray::fromStdString(written), QByteArray::fromStdString(expected));
    }
};

QTEST_GUILESS_MAIN(JsonWriterTest)
#include "test_json_writer.moc"
