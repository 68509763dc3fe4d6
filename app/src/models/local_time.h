#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The local date-time of a calendar day at a wall-clock time. A time that does not exist that day
// (it falls in the gap of a clock change) moves forward by the length of the gap, as the clock did,
// instead of giving an invalid date-time.
QDateTime localDateTime(QDate date, QTime time);
