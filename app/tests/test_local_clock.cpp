/*
 * Checks the `localclock` conversions against `QDateTime` over a whole year, the days around the
 * spring and autumn clock changes, and dates before 1970. Each sampled wall value is turned into a
 * date and time, converted to an instant, and compared with `localDateTime`. The instant is then
 * turned back into a wall value, and both `instantOf` overloads are checked.
 */
#include "models/local_clock.h"
#include "models/local_time.h"

#include <QTest>

// The cached conversions must answer exactly as QDateTime does, on ordinary days and on the
// days the clock changes.
class TestLocalClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithQDateTime_data();
    void agreesWithQDateTime();
};

void TestLocalClock::agreesWithQDateTime_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");

    QTest::newRow("all of 2025") << QDate(2025, 1, 1) << 365;
    QTest::newRow("around the spring change") << QDate(2026, 3, 28) << 3;
    QTest::newRow("around the autumn change") << QDate(2026, 10, 24) << 3;
    QTest::newRow("before 1970") << QDate(1969, 12, 30) << 3;
}

void TestLocalClock::agreesWithQDateTime()
{
    QFETCH(QDate, first);
    QFETCH(int, days);

    // Every 7 minutes, so each hour of the day is met at several minutes.
    const qint64 step = 7 * localclock::msPerMinute;
    const qint64 from = localclock::wallOfDay(first);
    for (qint64 wall = from; wall < from + days * localclock::msPerDay; wall += step) {
        const QDate date = QDate::fromJulianDay(localclock::julianDayOfWall(wall));
        // The time of day is the remainder after the day's start wall value, in milliseconds.
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(wall - localclock::wallOfDay(date)));
        const QDateTime expected = localDateTime(date, time);
        const qint64 instant = localclock::instantOfWall(wall);
        if (instant != expected.toMSecsSinceEpoch())
            QFAIL(qPrintable(QString("wall clock %1 gave the wrong instant").arg(expected.toString(Qt::ISODate))));

        const QDateTime shown = QDateTime::fromMSecsSinceEpoch(instant);
        const qint64 back = localclock::wallOfInstant(instant);
        // The instant must come back to the wall value of the date and time `QDateTime` shows for
        // it.
        if (back != localclock::wallOfDay(shown.date()) + shown.time().msecsSinceStartOfDay())
            QFAIL(qPrintable(QString("instant of %1 gave the wrong wall clock").arg(expected.toString(Qt::ISODate))));
        // A UTC and a local `QDateTime` of the same moment must give the same instant.
        QCOMPARE(localclock::instantOf(shown.toUTC()), instant);
        QCOMPARE(localclock::instantOf(expected), instant);
    }
}

QTEST_GUILESS_MAIN(TestLocalClock)
#include "test_local_clock.moc"
