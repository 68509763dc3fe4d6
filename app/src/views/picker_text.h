#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <QtQml/qqmlregistration.h>

// Dates and times typed into the pickers instead of picked. Days travel to and from QML as local
// noon of the day, since a bare date would reach JavaScript as UTC midnight and show the day
// before west of Greenwich.
class PickerText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "2026-03-04", "3/4/2026", "3/4/26", "Mar 4 2026", "4 Mar 2026", "Mar 4" (this year),
    // "today", "tomorrow"; an invalid date for anything else.
    static QDate parseDate(const QString &text, const QDate &today);
    // The day read as above, at local noon; an invalid moment when it does not read.
    Q_INVOKABLE static QDateTime parseDay(const QString &text, const QDateTime &now);
    // "14:30", "1430", "9", "9.30", "2:30 pm", "2pm"; an invalid time for anything else.
    static QTime parseTime(const QString &text);
    // The typed time as "14:30"; empty when it does not read.
    Q_INVOKABLE static QString timeText(const QString &text);
    // The date as the field shows it for typing over: "2026-03-04".
    Q_INVOKABLE static QString dateText(const QDateTime &day);
};
