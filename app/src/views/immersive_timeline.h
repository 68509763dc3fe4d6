#pragma once

#include "models/week_plan.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

// The hour grid of the full-screen timeline: which hours it shows (08:00 to 18:00, widened to
// every timed item), how tall an hour is, how far the grid is scrolled, and where the present
// moment stands. While following, the present stays 42 % down the visible area; a drag, the
// wheel or a step to another range stops following, and follow() resumes it.
class ImmersiveTimeline : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WeekPlan plan READ plan WRITE setPlan NOTIFY planChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportHeightChanged)
    Q_PROPERTY(int firstHour READ firstHour NOTIFY boundsChanged)
    Q_PROPERTY(int lastHour READ lastHour NOTIFY boundsChanged)
    Q_PROPERTY(double hourHeight READ hourHeight NOTIFY placeChanged)
    Q_PROPERTY(double offset READ offset NOTIFY placeChanged)
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)
    Q_PROPERTY(bool hasNowLine READ hasNowLine NOTIFY nowLineChanged)
    Q_PROPERTY(double nowY READ nowY NOTIFY nowLineChanged)

public:
    static constexpr double openingHourHeight = 64;
    static constexpr double followAt = 0.42;

    using QObject::QObject;

    const WeekPlan &plan() const { return m_plan; }
    void setPlan(const WeekPlan &plan);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    int firstHour() const { return m_firstHour; }
    int lastHour() const { return m_lastHour; }
    double hourHeight() const { return m_hourHeight; }
    // Pixels of the grid above the visible area.
    double offset() const { return m_offset; }
    bool following() const { return m_following; }
    // The present lies within the shown days and hours; nowY is its height in the grid.
    bool hasNowLine() const { return nowLineY().has_value(); }
    double nowY() const { return nowLineY().value_or(0); }

    // A drag or a pinch begins with the focal point at `focalY` in the visible area.
    Q_INVOKABLE void gestureStarted(double focalY);
    // One pointer dragged to `focalY`: the grid follows it.
    Q_INVOKABLE void dragTo(double focalY);
    // Two pointers at `scale` times their first distance: zooms about the gesture's focal point.
    Q_INVOKABLE void pinchTo(double scale);
    // Zooms to `hourHeight` (held within 14 to 600), keeping the hour at `focalY` in place.
    // Following goes on: the next layout puts the present back at 42 %.
    Q_INVOKABLE void zoomTo(double hourHeight, double focalY);
    // The wheel turned by `deltaY` pixels over the hours: scrolls.
    Q_INVOKABLE void scrollBy(double deltaY);
    // Scrolls just enough to show the part of the grid from `top`, `height` tall (a focused
    // block); following ends when it has to scroll.
    Q_INVOKABLE void reveal(double top, double height);
    // Another day or week is shown: from its top, not following.
    Q_INVOKABLE void stepped();
    // The "Now" pill: follow the present again.
    Q_INVOKABLE void follow();

    // The hours shown for a plan: 8 to 18, widened to the start and end of every timed item.
    static std::pair<int, int> gridBounds(const WeekPlan &plan);

Q_SIGNALS:
    void planChanged();
    void nowChanged();
    void viewportHeightChanged();
    void boundsChanged();
    void placeChanged();
    void followingChanged();
    void nowLineChanged();

private:
    std::optional<double> nowLineY() const;
    // An offset held between the grid's top and its bottom at the viewport's foot.
    double clamped(double offset, double hourHeight) const;
    void setFollowing(bool following);
    // Places the grid again: at the present while following, else only held within its range.
    void relayout();
    void setPlace(double hourHeight, double offset);

    WeekPlan m_plan;
    QDateTime m_now;
    double m_viewportHeight = 0;
    int m_firstHour = 8;
    int m_lastHour = 18;
    double m_hourHeight = openingHourHeight;
    double m_offset = 0;
    bool m_following = true;
    double m_gestureHourHeight = openingHourHeight;
    double m_gestureOffset = 0;
    double m_gestureFocalY = 0;
};
