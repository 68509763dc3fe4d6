// Compressed answers a Qt client can unpack: a body of 10 MiB or more that would shrink beyond the
// ratio Qt refuses as a suspected decompression bomb (40 for gzip, 100 for zstd) is left
// uncompressed; smaller or less repetitive bodies are compressed.

#include "http/body_encoding.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kelvory::server;

namespace {

// `tasks` near-identical task objects, each with `noise` random letters in its notes.
std::string taskList(int tasks, int noise)
{
    QRandomGenerator random(7);
    std::string text = "[";
    for (int i = 0; i < tasks; ++i) {
        text += R"({"id":)" + std::to_string(i + 1) + R"(,"title":"Task","notes":")";
        for (int j = 0; j < noise; ++j)
            text += static_cast<char>('a' + random.bounded(26));
        text += R"(","category":null,"category_name":null,"category_color":null,"priority":2,)"
                R"("priority_label":"Medium","due_date":null,"due_time":null,"completed":false,)"
                R"("auto_complete":false,"estimated_minutes":null,"access":"owner","is_shared":false,)"
                R"("owner_name":null,"reminders":[],"attachments":[]},)";
    }
    text.back() = ']';
    return text;
}

} // namespace

class BodyEncodingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compressesWhatClientsUnpack_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("noise");
        QTest::addColumn<BodyEncoding>("encoding");
        QTest::addColumn<bool>("compressed");
        // 40,000 alike: 12 MiB that shrink 94-fold with gzip and 191-fold with zstd.
        QTest::newRow("zstd, 12 MiB all alike") << 40'000 << 0 << BodyEncoding::Zstd << false;
        QTest::newRow("gzip, 12 MiB all alike") << 40'000 << 0 << BodyEncoding::Gzip << false;
        // Some varied text in each: 11 MiB that shrink 23-fold with gzip and 33-fold with zstd.
        QTest::newRow("zstd, 11 MiB with varied notes") << 35'000 << 12 << BodyEncoding::Zstd << true;
        QTest::newRow("gzip, 11 MiB with varied notes") << 35'000 << 12 << BodyEncoding::Gzip << true;
        // Below 10 MiB no ratio is checked.
        QTest::newRow("zstd, 6 MiB all alike") << 20'000 << 0 << BodyEncoding::Zstd << true;
        QTest::newRow("gzip, 6 MiB all alike") << 20'000 << 0 << BodyEncoding::Gzip << true;
    }

    void compressesWhatClientsUnpack()
    {
        QFETCH(int, tasks);
        QFETCH(int, noise);
        QFETCH(BodyEncoding, encoding);
        QFETCH(bool, compressed);
        const std::string body = taskList(tasks, noise);
        const QByteArray packed = encodedBody(body, encoding);
        QCOMPARE(!packed.isEmpty(), compressed);
    }
};

QTEST_GUILESS_MAIN(BodyEncodingTest)

#include "test_body_encoding.moc"
