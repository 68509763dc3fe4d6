/*
 * Keeps the zoom and scroll of the full-screen timeline: the hour height, the offset from the top
 * of the first shown hour, and whether the view follows the current time. Setting the plan
 * recomputes the hour bounds, and changes of plan, time or viewport height end in relayout. Drags,
 * pinches, scrolls, reveals and day steps turn following off; follow turns it back on.
 */
#include "views/immersive_timeline.h"

#include "views/week_grid_metrics.h"

#include <algorithm>
#include <cmath>

void ImmersiveTimeline::setPlan(const WeekPlan &plan)
{
    m_plan = plan;
    Q_EMIT planChanged();
    const auto [first, last] = gridBounds(plan);
    if (first != m_firstHour || last != m_lastHour) {
        m_firstHour = first;
        m_lastHour = last;
        Q_EMIT boundsChanged();
    }
    relayout();
}

void ImmersiveTimeline::setNow(const QDateTime &now)
{
    if (m_now == now)
        return;
    m_now = now;
    Q_EMIT nowChanged();
    relayout();
}

void ImmersiveTimeline::setViewportHeight(double height)
{
    if (qFuzzyCompare(m_viewportHeight, height))
        return;
    m_viewportHeight = height;
    Q_EMIT viewportHeightChanged();
    relayout();
}

// dragTo and pinchTo work from these start values and not from the ones they keep changing, so the
// view tracks the finger without drift.
void ImmersiveTimeline::gestureStarted(double focalY)
{
    m_gestureHourHeight = m_hourHeight;
    m_gestureOffset = m_offset;
    m_gestureFocalY = focalY;
}

void ImmersiveTimeline::dragTo(double focalY)
{
    setFollowing(false);
    setPlace(m_hourHeight, clamped(m_gestureOffset - (focalY - m_gestureFocalY), m_hourHeight));
}

void ImmersiveTimeline::pinchTo(double scale)
{
    setFollowing(false);
    zoomTo(m_gestureHourHeight * scale, m_gestureFocalY);
}

void ImmersiveTimeline::zoomTo(double hourHeight, double focalY)
{
    const double next = WeekGridMetrics::heldHourHeight(hourHeight);
    if (next == m_hourHeight)
        return;
    // The moment under the focal point stays put: offset 100, focal 50 and hour height 50 give
    // fraction 3, so at height 100 the offset becomes 3 * 100 - 50 = 250.
    const double fraction = (m_offset + focalY) / m_hourHeight;
    setPlace(next, clamped(fraction * next - focalY, next));
    relayout();
}

void ImmersiveTimeline::scrollBy(double deltaY)
{
    setFollowing(false);
    setPlace(m_hourHeight, clamped(m_offset + deltaY, m_hourHeight));
}

void ImmersiveTimeline::reveal(double top, double height)
{
    double wanted = m_offset;
    if (top < m_offset)
        wanted = top;
    else if (top + height > m_offset + m_viewportHeight)
        wanted = std::min(top, top + height - m_viewportHeight);
    wanted = clamped(wanted, m_hourHeight);
    if (std::abs(wanted - m_offset) < 0.5)
        return;
    setFollowing(false);
    setPlace(m_hourHeight, wanted);
}

void ImmersiveTimeline::stepped()
{
    setFollowing(false);
    setPlace(m_hourHeight, 0);
}

void ImmersiveTimeline::follow()
{
    setFollowing(true);
    relayout();
}

std::pair<int, int> ImmersiveTimeline::gridBounds(const WeekPlan &plan)
{
    // Hours 8 to 18 are always shown and tasks only widen them: one that starts before the day
    // counts from hour 0, and one that ends at 17:30 reaches 18, capped at 24.
    int first = 8;
    int last = 18;
    for (const DayPlan &day : plan.days()) {
        for (const PlacedTask &placed : day.timed()) {
            const QDateTime start = placed.window().start();
            const QDateTime end = placed.window().end();
            const int startHour = start < day.date() ? 0 : start.time().hour();
            const int endHour = std::min(end.time().hour() + (end.time().minute() != 0 ? 1 : 0), 24);
            first = std::min(first, startHour);
            last = std::max(last, endHour);
        }
    }
    return { first, last };
}

std::optional<double> ImmersiveTimeline::nowLineY() const
{
    const QList<DayPlan> &days = m_plan.days();
    if (days.isEmpty() || !m_now.isValid())
        return std::nullopt;
    // The shown span runs from the first shown day to the day after the last.
    const QDateTime from = days.first().date();
    const QDateTime to = days.last().date().date().addDays(1).startOfDay();
    if (m_now < from || m_now >= to)
        return std::nullopt;
    const int minute = m_now.time().hour() * 60 + m_now.time().minute();
    if (minute < m_firstHour * 60 || minute > m_lastHour * 60)
        return std::nullopt;
    return (minute - m_firstHour * 60) / 60.0 * m_hourHeight;
}

double ImmersiveTimeline::clamped(double offset, double hourHeight) const
{
    // The largest offset brings the last hour to the viewport's bottom; when every hour fits it is
    // 0 and nothing scrolls.
    const double largest = (m_lastHour - m_firstHour) * hourHeight - m_viewportHeight;
    return std::clamp(offset, 0.0, std::max(0.0, largest));
}

void ImmersiveTimeline::setFollowing(bool following)
{
    if (m_following == following)
        return;
    m_following = following;
    Q_EMIT followingChanged();
}

void ImmersiveTimeline::relayout()
{
    const std::optional<double> now = nowLineY();
    if (m_following && now)
        setPlace(m_hourHeight, clamped(*now - followAt * m_viewportHeight, m_hourHeight));
    else
        setPlace(m_hourHeight, clamped(m_offset, m_hourHeight));
    Q_EMIT nowLineChanged();
}

void ImmersiveTimeline::setPlace(double hourHeight, double offset)
{
    if (m_hourHeight == hourHeight && m_offset == offset)
        return;
    m_hourHeight = hourHeight;
    m_offset = offset;
    Q_EMIT placeChanged();
}
