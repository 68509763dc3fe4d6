// Reminder times written without Qt: the same text as QDateTime's ISO form with milliseconds in UTC,
// at the edges of days, months, leap years, centuries and the epoch, and nothing outside the years
// 1 to 9999.

#include "http/utc_time_text.h"

#include <QDateTime>
#include <QTest>

using kelvory::server::utcTimeText;

// Checks utcTimeText against Qt: each row's millisecond count is written into a 24-character
// buffer and must give the same text as QDateTime's ISO form with milliseconds in UTC. The second
// test checks that moments just outside years 1 to 9999 give no text.
class UtcTimeTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWhatQtWrites_data()
    {
        QTest::addColumn<qint64>("msecs");
        // Rows are built by Qt's own parser, so each expected moment and its text come from the
        // same library.
        const auto at = [](const char *iso) {
            return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
        };
        QTest::newRow("epoch") << qint64(0);
        QTest::newRow("just before the epoch") << qint64(-1);
        QTest::newRow("a day before, to the millisecond") << qint64(-86'400'000);
        QTest::newRow("moon landing") << at("1969-07-20T20:17:40.000Z");
        QTest::newRow("leap day 2000") << at("2000-02-29T23:59:59.999Z");
        QTest::newRow("after it") << at("2000-03-01T00:00:00.000Z");
        QTest::newRow("no leap day in 1900") << at("1900-03-01T00:00:00.000Z");
        QTest::newRow("leap day 2024") << at("2024-02-29T12:34:56.789Z");
        QTest::newRow("new year 2100") << at("2100-01-01T00:00:00.001Z");
        QTest::newRow("first moment") << at("0001-01-01T00:00:00.000Z");
        QTest::newRow("year 99") << at("0099-12-31T23:59:59.999Z");
        QTest::newRow("last moment") << at("9999-12-31T23:59:59.999Z");
        // Thirty rows, from -30'000'000'000'000 to 195'555'555'555'553, with an uneven step so
        // each lands on a different time of day and millisecond.
        for (qint64 msecs = -30'000'000'000'000; msecs < 200'000'000'000'000; msecs += 7'777'777'777'777)
            QTest::addRow("%lld", msecs) << msecs;
    }

    void writesWhatQtWrites()
    {
        QFETCH(qint64, msecs);
        // 24 is the longest text, as in "9999-12-31T23:59:59.999Z".
        std::array<char, 24> text;
        const std::optional<std::string_view> written = utcTimeText(msecs, text);
        QVERIFY(written);
        QCOMPARE(QByteArray(written->data(), static_cast<qsizetype>(written->size())),
            QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODateWithMs).toLatin1());
    }

    void leavesOtherYearsToQt()
    {
        std::array<char, 24> text;
        // One millisecond before the "first moment" row, and one after "last moment".
        QVERIFY(!utcTimeText(-62'135'596'800'001, text));
        QVERIFY(!utcTimeText(253'402'300'800'000, text));
    }
};

QTEST_GUILESS_MAIN(UtcTimeTextTest)

#include "test_utc_time_text.moc"
