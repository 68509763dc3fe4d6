#include "models/local_time.h"

QDateTime localDateTime(QDate date, QTime time)
{
    const QDateTime wallClock(date, time);
    if (wallClock.isValid() || !date.isValid() || !time.isValid())
        return wallClock;
    // Read the time with the offset that held before the change, then show it in local time.
    const int offsetBefore = QDateTime(date.addDays(-1), time).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
}
