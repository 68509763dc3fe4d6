#pragma once

#include "models/week_plan.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

// Where a block sits in a day column, in pixels from the column's top.
class BlockGeometry
{
    Q_GADGET
    QML_VALUE_TYPE(blockGeometry)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(double top READ top CONSTANT)

public:
    BlockGeometry() = default;
    constexpr BlockGeometry(double height, double top) : m_height(height), m_top(top) { }

    double height() const { return m_height; }
    double top() const { return m_top; }

    friend bool operator==(const BlockGeometry &, const BlockGeometry &) = default;

private:
    double m_height = 0;
    double m_top = 0;
};

// A part of the day from its first to its last minute (0 is 00:00, 1440 is 24:00).
class MinuteRange
{
    Q_GADGET
    QML_VALUE_TYPE(minuteRange)
    Q_PROPERTY(int first READ first CONSTANT)
    Q_PROPERTY(int last READ last CONSTANT)

public:
    MinuteRange() = default;
    constexpr MinuteRange(int first, int last) : m_first(first), m_last(last) { }

    int first() const { return m_first; }
    int last() const { return m_last; }

    friend bool operator==(const MinuteRange &, const MinuteRange &) = default;

private:
    int m_first = 0;
    int m_last = 0;
};

// Height of the all-day strip for a number of rows: 0 for none, at most three rows tall.
double allDayHeightForRows(int rows);
// Height of the all-day strip over the plan's shown days.
double allDayHeight(const WeekPlan &plan);

// A block from startMinute to endMinute of the day at hourHeight pixels per hour, never less
// than 14 pixels tall.
BlockGeometry blockGeometryFor(int startMinute, int endMinute, double hourHeight);
// The block of a placed item in its day's column. An item that began on an earlier day starts
// at the column's top; its end is read from the end's own clock.
BlockGeometry blockGeometry(const DayPlan &day, const PlacedTask &placed, double hourHeight);
// The minutes of the day a placed item covers in its day's column, as blockGeometry reads them.
MinuteRange blockMinutes(const DayPlan &day, const PlacedTask &placed);

// The first and last minute covered by any timed item of the plan; none without timed items.
std::optional<MinuteRange> busyRange(const WeekPlan &plan);

// The part of the day to bring into view first: the busy range with 15 minutes around it, held
// within the day, or 08:00 to 18:00 when nothing is busy.
MinuteRange openingWindowFor(const std::optional<MinuteRange> &busy);
MinuteRange openingWindow(const WeekPlan &plan);
