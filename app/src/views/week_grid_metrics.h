#pragma once

#include "models/timeline_geometry.h"
#include "models/week_plan.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The arithmetic of the week grid: where blocks and the now line sit, how tall an hour is after
// a zoom or at the opening placement, and where the hour area scrolls to.
class WeekGridMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double shortestHour READ shortestHour CONSTANT)
    Q_PROPERTY(double tallestHour READ tallestHour CONSTANT)

public:
    static constexpr double shortestHourHeight = 14;
    static constexpr double tallestHourHeight = 600;

    using QObject::QObject;

    double shortestHour() const { return shortestHourHeight; }
    double tallestHour() const { return tallestHourHeight; }

    Q_INVOKABLE static BlockGeometry blockGeometry(const DayPlan &day, const PlacedTask &placed, double hourHeight);
    Q_INVOKABLE static double allDayHeight(const WeekPlan &plan);
    Q_INVOKABLE static MinuteRange openingWindow(const WeekPlan &plan);
    // The hour height at which the window fills `available` pixels, held within the zoom limits.
    Q_INVOKABLE static double fillingHourHeight(const MinuteRange &window, double available);
    // An hour height held within the zoom limits.
    Q_INVOKABLE static double heldHourHeight(double hourHeight);
    // The scroll offset that keeps the hour under `focus` (pixels below the top of the visible
    // area) in place when the hour height goes from `before` to `after`.
    Q_INVOKABLE static double zoomScroll(double scroll, double focus, double before, double after, double maxScroll);
    // The offset that brings minute `minute` of the day to the top, held within the scroll range.
    Q_INVOKABLE static double scrollToMinute(int minute, double hourHeight, double maxScroll);
    // Top of the now line in a day column.
    Q_INVOKABLE static double nowLineTop(const QDateTime &now, double hourHeight);
    // The ruler is narrow in a window under 520 pixels wide.
    Q_INVOKABLE static double rulerWidth(double windowWidth);

    // Names a block across plans (see VisibleBlocks::keyOf).
    Q_INVOKABLE static QString blockKey(const PlacedTask &placed);
    // The timed item `step` places before (negative) or after the one named `key`, in the order
    // of their start times over all shown days: { day (index), key, top, height } at
    // `hourHeight`; empty when there is none or `key` is not in the plan.
    Q_INVOKABLE static QVariantMap stepInTime(const WeekPlan &plan, const QString &key, int step, double hourHeight);
    // The one block of the plan that the Tab key reaches (the arrows go on from it): the one
    // focused last (`focusedKey`) while the plan holds it, else the first in time order; empty
    // without timed items.
    Q_INVOKABLE static QString tabStop(const WeekPlan &plan, const QString &focusedKey);

    // Moves and stretches go by 5 minutes at 60 pixels per hour and more, else by 15.
    Q_INVOKABLE static int snapStep(double hourHeight);
    // Minutes rounded to the nearest step, halves away from zero.
    Q_INVOKABLE static int snap(double minutes, double hourHeight);
    // The wall-clock time `minute` minutes after the day's midnight; minute 1440 is the next
    // day's 00:00.
    static QDateTime timeOnDay(const QDateTime &day, int minute);
    // A minute of the day as "14:05"; 1440 reads "24:00".
    static QString minuteClock(int minute);
};
