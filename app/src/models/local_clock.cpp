#include "models/local_clock.h"

#include "models/local_time.h"

#include <QTime>

#include <array>
#include <chrono>
#include <limits>

namespace localclock {
namespace {

// The local offset of one day: the same at the starts of the day before, the day and the next
// day means the clock does not change that day.
struct DayOffset
{
    qint64 julianDay = std::numeric_limits<qint64>::min();
    qint64 offsetMs = 0;
    bool changes = false;
};

// A direct-mapped cache of day offsets, one per thread. It forgets everything now and then so
// that a change of the system's time zone while the application runs is picked up.
class DayOffsets
{
public:
    const DayOffset &lookup(qint64 julianDay)
    {
        if (++m_lookups % checkEvery == 0)
            forgetWhenOld();
        DayOffset &slot = m_slots[size_t(julianDay) % m_slots.size()];
        if (slot.julianDay != julianDay)
            slot = measure(julianDay);
        return slot;
    }

private:
    static constexpr unsigned checkEvery = 256;
    static constexpr auto keepFor = std::chrono::seconds(60);

    static qint64 offsetAtStartOf(qint64 julianDay)
    {
        return qint64(localDateTime(QDate::fromJulianDay(julianDay), QTime(0, 0)).offsetFromUtc()) * 1000;
    }

    // A change that skips midnight itself shows only against the day before: such a day starts
    // with the new offset although its first hour still counts with the old one.
    static DayOffset measure(qint64 julianDay)
    {
        const qint64 offset = offsetAtStartOf(julianDay);
        return { julianDay, offset,
            offsetAtStartOf(julianDay - 1) != offset || offsetAtStartOf(julianDay + 1) != offset };
    }

    void forgetWhenOld()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_filledSince < keepFor)
            return;
        m_slots.fill(DayOffset());
        m_filledSince = now;
    }

    std::array<DayOffset, 512> m_slots {};
    unsigned m_lookups = 0;
    std::chrono::steady_clock::time_point m_filledSince = std::chrono::steady_clock::now();
};

DayOffsets &dayOffsets()
{
    thread_local DayOffsets offsets;
    return offsets;
}

} // namespace

qint64 instantOfWall(qint64 wallMs)
{
    const qint64 julianDay = julianDayOfWall(wallMs);
    const DayOffset &day = dayOffsets().lookup(julianDay);
    if (!day.changes)
        return wallMs - day.offsetMs;
    const qint64 msOfDay = wallMs - (julianDay - epochJulianDay) * msPerDay;
    return localDateTime(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(int(msOfDay)))
        .toMSecsSinceEpoch();
}

qint64 wallOfInstant(qint64 instantMs)
{
    // Guess with the offset of the UTC day, then confirm with the offset of the local day the
    // guess lands on.
    DayOffsets &offsets = dayOffsets();
    qint64 offset = offsets.lookup(floorDiv(instantMs, msPerDay) + epochJulianDay).offsetMs;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qint64 wallMs = instantMs + offset;
        const DayOffset &day = offsets.lookup(julianDayOfWall(wallMs));
        if (day.changes)
            break;
        if (day.offsetMs == offset)
            return wallMs;
        offset = day.offsetMs;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(instantMs);
    return wallOfDay(local.date()) + local.time().msecsSinceStartOfDay();
}

qint64 instantOf(const QDateTime &moment)
{
    if (moment.timeSpec() != Qt::LocalTime || !moment.isValid())
        return moment.toMSecsSinceEpoch();
    return instantOfWall(wallOfDay(moment.date()) + moment.time().msecsSinceStartOfDay());
}

} // namespace localclock
