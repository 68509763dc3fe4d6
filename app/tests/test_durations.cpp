/*
 * Table-driven checks of the duration helpers. parseDuration turns typed text into minutes,
 * returns nullopt for blank input and throws DurationFormatError carrying the user's message.
 * formatDuration gives the compact "1d 1h 30m" form and spokenDuration gives words. Each *_data
 * slot feeds its rows to the slot of the same name through QFETCH. everyEstimateReadsBack ties
 * formatting and parsing together over the whole accepted range of one minute to one week.
 */
#include "models/durations.h"

#include <QTest>

class TestDurations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void formats_data();
    void formats();
    void speaks_data();
    void speaks();
    void everyEstimateReadsBack();
};

void TestDurations::parses_data()
{
    QTest::addColumn<QString>("text");
    // A QVariant column lets a row expect "no value": an invalid QVariant stands for nullopt, so
    // blank text is checked as empty rather than as an error.
    QTest::addColumn<QVariant>("minutes");
    const QVariant none;

    QTest::newRow("empty") << "" << none;
    QTest::newRow("blanks only") << "  \t " << none;
    QTest::newRow("upper-case unit") << "2H" << QVariant(120);
    QTest::newRow("blanks around") << "  2h  " << QVariant(120);
    QTest::newRow("hrs") << "2 hrs" << QVariant(120);
    QTest::newRow("hours joined") << "2hours" << QVariant(120);
    // A comma works as the decimal mark: 1.25 h × 60 = 75 minutes.
    QTest::newRow("decimal comma") << "1,25h" << QVariant(75);
    QTest::newRow("clock") << "1:30" << QVariant(90);
    // The clock form is exempt from the zero and one-week limits, unlike "0" and "169h" in
    // refuses_data.
    QTest::newRow("clock zero is not refused") << "0:00" << QVariant(0);
    QTest::newRow("clock past a week is not refused") << "200:00" << QVariant(12000);
    // Fractions round up to whole minutes: 0.5 m gives 1.
    QTest::newRow("half a minute rounds up") << "0.5m" << QVariant(1);
    QTest::newRow("a week exactly") << "7d" << QVariant(10080);
    QTest::newRow("days") << "2 days" << QVariant(2880);
    QTest::newRow("bare minutes after hours") << "1h30" << QVariant(90);
    QTest::newRow("two terms") << "1h 30m" << QVariant(90);
    QTest::newRow("spaced words") << "1 h 30 min" << QVariant(90);
    QTest::newRow("plain number") << "90" << QVariant(90);
    QTest::newRow("decimal hours") << "1.5 hours" << QVariant(90);
    // Bare numbers with no unit count as minutes each and are summed: 1 + 30 = 31.
    QTest::newRow("two bare numbers are minutes") << "1 30" << QVariant(31);
    QTest::newRow("minute words") << "1 minute 2 mins" << QVariant(3);
    // Rounding is applied once to the sum: 0.4 + 0.4 = 0.8 rounds to 1, even though "0.4m" alone
    // rounds to 0 and is refused.
    QTest::newRow("sum rounds once") << "0.4m 0.4m" << QVariant(1);
}

void TestDurations::parses()
{
    QFETCH(QString, text);
    QFETCH(QVariant, minutes);
    const std::optional<qint64> parsed = parseDuration(text);
    // Whether a value was parsed must agree with whether the row expected one, so a nullopt where
    // minutes were expected fails here.
    QCOMPARE(parsed.has_value(), minutes.isValid());
    if (parsed)
        QCOMPARE(*parsed, minutes.toLongLong());
}

void TestDurations::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The expected messages are compared word for word with what the exception carries.
    const QString noTime = "A task takes more than no time at all.";
    const QString tooLong = "That is longer than a week. Split it into smaller tasks.";

    QTest::newRow("zero") << "0" << noTime;
    // 0.4 minutes rounds to 0, so the result is refused as no time rather than as unreadable.
    QTest::newRow("rounds to zero") << "0.4m" << noTime;
    // 7 × 1440 + 1 = 10081 minutes, one over the 10080-minute limit; 169 h = 10140 is over it too.
    QTest::newRow("a week and a minute") << "7d 1m" << tooLong;
    QTest::newRow("169 hours") << "169h" << tooLong;
    QTest::newRow("word") << "abc"
                          << "Could not read \"abc\" as a length of time.";
    // The message quotes the text exactly as typed, leading and trailing blanks included.
    QTest::newRow("quoted as typed") << " 1:30H "
                                     << "Could not read \" 1:30H \" as a length of time.";
    QTest::newRow("unit without number") << "h"
                                         << "Could not read \"h\" as a length of time.";
    QTest::newRow("two decimal marks") << "1.5.5"
                                       << "Could not read \"1.5.5\" as a length of time.";
    QTest::newRow("unknown unit") << "1 hs"
                                  << "Could not read \"1 hs\" as a length of time.";
    QTest::newRow("one-digit clock minutes") << "1:5"
                                             << "Could not read \"1:5\" as a length of time.";
    QTest::newRow("clock minutes past 59") << "1:60"
                                           << "Could not read \"1:60\" as a length of time.";
    QTest::newRow("negative") << "-5m"
                              << "Could not read \"-5m\" as a length of time.";
    // Hours too large for any integer must give the unreadable-text message, not an overflowed
    // value.
    QTest::newRow("clock hours beyond any number") << "99999999999999999999:00"
                                                   << "Could not read \"99999999999999999999:00\" as a length of time.";
}

void TestDurations::refuses()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        parseDuration(text);
        // Reached only when parseDuration returned instead of throwing.
        QFAIL("no error");
    } catch (const DurationFormatError &error) {
        // Both message() and what() must carry the same text.
        QCOMPARE(error.message(), message);
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

void TestDurations::formats_data()
{
    QTest::addColumn<QVariant>("minutes");
    QTest::addColumn<QString>("text");

    // None, zero and negative values all format as empty text.
    QTest::newRow("none") << QVariant() << "";
    QTest::newRow("zero") << QVariant(0) << "";
    QTest::newRow("negative") << QVariant(-5) << "";
    QTest::newRow("minutes") << QVariant(30) << "30m";
    QTest::newRow("an hour") << QVariant(60) << "1h";
    QTest::newRow("hour and minutes") << QVariant(90) << "1h 30m";
    QTest::newRow("a day") << QVariant(1440) << "1d";
    QTest::newRow("day and a minute") << QVariant(1441) << "1d 1m";
    QTest::newRow("day and an hour") << QVariant(1500) << "1d 1h";
    // 10079 = 6 × 1440 + 23 × 60 + 59, which shows every part.
    QTest::newRow("all parts") << QVariant(10079) << "6d 23h 59m";
}

void TestDurations::formats()
{
    QFETCH(QVariant, minutes);
    QFETCH(QString, text);
    // An invalid QVariant maps to nullopt, so the "none" row tests formatDuration's empty case.
    const std::optional<qint64> value = minutes.isValid() ? std::optional<qint64>(minutes.toLongLong()) : std::nullopt;
    QCOMPARE(formatDuration(value), text);
}

void TestDurations::speaks_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("text");

    // Zero and negative values both read as "under a minute".
    QTest::newRow("zero") << qint64(0) << "under a minute";
    QTest::newRow("negative") << qint64(-3) << "under a minute";
    QTest::newRow("one minute") << qint64(1) << "1 minute";
    QTest::newRow("minutes") << qint64(45) << "45 minutes";
    QTest::newRow("one hour") << qint64(60) << "1 hour";
    QTest::newRow("hour and a minute") << qint64(61) << "1 hour 1 minute";
    QTest::newRow("hours") << qint64(120) << "2 hours";
    QTest::newRow("hours and minutes") << qint64(135) << "2 hours 15 minutes";
    // The spoken form never uses days: 1500 minutes is 25 hours, not a day and an hour.
    QTest::newRow("no days") << qint64(1500) << "25 hours";
}

void TestDurations::speaks()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, text);
    QCOMPARE(spokenDuration(minutes), text);
}

void TestDurations::everyEstimateReadsBack()
{
    // Covers every minute from 1 to 10080 inclusive, the whole range parseDuration accepts.
    for (qint64 minutes = 1; minutes <= 10080; ++minutes) {
        const QString text = formatDuration(minutes);
        const std::optional<qint64> back = parseDuration(text);
        // An optional compared with a plain value differs when it is empty, so a nullopt result
        // also fails.
        if (back != minutes)
            QFAIL(qPrintable(QString("%1 minutes shown as \"%2\" read back as %3")
                                 .arg(minutes)
                                 .arg(text)
                                 .arg(back ? QString::number(*back) : "nothing")));
    }
}

QTEST_GUILESS_MAIN(TestDurations)
#include "test_durations.moc"
