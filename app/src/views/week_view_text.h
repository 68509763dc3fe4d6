#pragma once

#include "models/week_plan.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of the day and week views' bars and of the banner of what runs now.
class WeekViewText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The narrow bar's range: "Wednesday 11 Mar" for a day, "Mar 10 – 16" or "Apr 28 – May 4".
    Q_INVOKABLE static QString rangeTitle(const WeekPlan &plan);
    // The wide bar's range: "Wednesday, Mar 11" in the day view, "Mar 10 - Mar 16" otherwise.
    Q_INVOKABLE static QString gridTitle(const WeekPlan &plan, bool dayOnly);
    // "1 deadline", "3 deadlines".
    Q_INVOKABLE static QString deadlineCount(int count);
    Q_INVOKABLE static QString previousTip(bool dayOnly);
    Q_INVOKABLE static QString nextTip(bool dayOnly);
    // The label of the way back to the present: "Today" or "This week".
    Q_INVOKABLE static QString todayLabel(bool dayOnly);
    // The banner's line: "due 17:00 · 1 hour 5 minutes left".
    Q_INVOKABLE static QString bannerDue(const PlacedTask &placed, const QDateTime &now);
    // What follows it when more items run: "   +2 more running", or nothing.
    Q_INVOKABLE static QString bannerMore(int more);
    // The full-screen banner's line: "1 hour 5 minutes left", then "   +2 more" when more run.
    Q_INVOKABLE static QString timeLeft(const PlacedTask &placed, const QDateTime &now, int more);
    // The full-screen day heads: "Wednesday 11 March" for a single day, "Wed 11" in a week.
    Q_INVOKABLE static QString immersiveHead(const QDateTime &day, bool single);
    // The title of a task, or the summary of an event.
    Q_INVOKABLE static QString itemTitle(const PlacedTask &placed);
};
