#pragma once

#include "models/week_plan.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QHash>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class TodoProvider;

// What the day and week views and the full-screen timeline show: the first shown day, the clock
// they draw against (renewed every 30 seconds while ticking, or as often as told) and the plan
// built afresh from the visible tasks and the loaded events whenever any of these changes. A
// range that reaches beyond the loaded events has its own events fetched, and fetched again
// whenever the loaded ones are renewed.
class WeekViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("providers/todo_provider.h")
    Q_PROPERTY(TodoProvider *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int weekStartsOn READ weekStartsOn WRITE setWeekStartsOn NOTIFY weekStartsOnChanged)
    Q_PROPERTY(bool showWeekend READ showWeekend WRITE setShowWeekend NOTIFY showWeekendChanged)
    Q_PROPERTY(bool dayOnly READ dayOnly WRITE setDayOnly NOTIFY dayOnlyChanged)
    Q_PROPERTY(bool ticking READ ticking WRITE setTicking NOTIFY tickingChanged)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickingChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(QDateTime anchor READ anchor NOTIFY rangeChanged)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY rangeChanged)
    Q_PROPERTY(WeekPlan plan READ plan NOTIFY planChanged)
    Q_PROPERTY(bool hasRunning READ hasRunning NOTIFY runningChanged)
    Q_PROPERTY(PlacedTask running READ running NOTIFY runningChanged)
    Q_PROPERTY(int moreRunning READ moreRunning NOTIFY runningChanged)
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY heldChanged)

public:
    static constexpr int redrawInterval = 30000;

    explicit WeekViewState(QObject *parent = nullptr);

    // The task state whose visible tasks and events are planned.
    TodoProvider *source() const;
    void setSource(TodoProvider *source);
    // First weekday of a week, 1 (Monday) to 7 (Sunday).
    int weekStartsOn() const { return m_weekStartsOn; }
    void setWeekStartsOn(int weekStartsOn);
    bool showWeekend() const { return m_showWeekend; }
    void setShowWeekend(bool showWeekend);
    // One day instead of a week. Switching from the present range shows the present day or
    // week; from another, a week snaps to the week that holds the shown day, and a day shows the
    // old first day.
    bool dayOnly() const { return m_dayOnly; }
    void setDayOnly(bool dayOnly);
    // While true the clock is read again every 30 seconds.
    bool ticking() const { return m_ticking; }
    void setTicking(bool ticking);
    // Milliseconds between two readings of the clock.
    int tickInterval() const { return m_timer.interval(); }
    void setTickInterval(int interval);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    // Local midnight of the first day of the shown range.
    QDateTime anchor() const { return m_anchor.startOfDay(); }
    // The shown range holds the present.
    bool isCurrent() const { return startFor(m_now.date()) == m_anchor; }
    // The plan as last laid out: replaced (and announced) only when what it places changes, so
    // a tick of the clock keeps the blocks on screen, and the focus on one of them.
    const WeekPlan &plan() const { return m_plan; }
    // What runs now, renewed at every tick.
    bool hasRunning() const { return m_running.has_value(); }
    PlacedTask running() const { return m_running.value_or(PlacedTask()); }
    int moreRunning() const { return m_moreRunning; }
    // While held (a block or a task is being carried), the plan is not replaced, so the item
    // under the pointer stays; what changed meanwhile is laid out when the hold ends.
    bool held() const { return m_held; }
    void setHeld(bool held);

    void classBegin() override { }
    void componentComplete() override;

    // Moves the range one day (day view) or one week back (-1) or ahead (+1).
    Q_INVOKABLE void step(int delta);
    // Shows the day or week of the present.
    Q_INVOKABLE void goToday();
    // Moves a task to be due at `deadline` with an estimate of `minutes`. The task is planned
    // there at once and stays there while the service is asked; when the service refuses, it
    // goes back to where it was and refused() says why. Read-only tasks are left alone.
    Q_INVOKABLE void reschedule(const Todo &todo, const QDateTime &deadline, int minutes);

Q_SIGNALS:
    void sourceChanged();
    void weekStartsOnChanged();
    void showWeekendChanged();
    void dayOnlyChanged();
    void tickingChanged();
    void nowChanged();
    void rangeChanged();
    void planChanged();
    void runningChanged();
    void heldChanged();
    // A move was refused; the message is worded for the person.
    void refused(const QString &message);

private:
    // The first shown day of the range that holds `day`.
    QDate startFor(QDate day) const;
    void setAnchor(QDate anchor);
    void updateTimer();
    void rebuild();
    // The first and the last shown day.
    std::pair<QDate, QDate> shownDays() const;
    // The events to plan the shown range with.
    QList<CalendarEvent> shownEvents() const;
    // Fetches the shown range's events when the loaded ones do not cover it; `renew` fetches
    // them again even when they are held already.
    void fetchOutsideEvents(bool renew);
    QCoro::Task<> doFetchOutsideEvents(std::pair<QDate, QDate> days);
    QCoro::Task<> doReschedule(Todo todo, QDateTime deadline, int minutes);

    QPointer<TodoProvider> m_source;
    int m_weekStartsOn = 1;
    bool m_showWeekend = false;
    bool m_dayOnly = false;
    bool m_ticking = true;
    bool m_complete = false;
    QDateTime m_now;
    QDate m_anchor;
    QTimer m_timer;
    WeekPlan m_plan;
    std::optional<PlacedTask> m_running;
    int m_moreRunning = 0;
    bool m_held = false;
    // Tasks moved on screen whose change the service has not yet answered, by id, with the
    // number of the move so that only the latest move of a task ends its stay.
    struct PendingMove
    {
        quint64 number;
        Todo moved;
    };
    QHash<qint64, PendingMove> m_pendingMoves;
    quint64 m_movesStarted = 0;
    // The events of a shown range beyond the loaded ones, and the range asked for last.
    struct OutsideEvents
    {
        std::pair<QDate, QDate> days;
        QList<CalendarEvent> events;
    };
    std::optional<OutsideEvents> m_outsideEvents;
    std::optional<std::pair<QDate, QDate>> m_outsideAsked;
};
