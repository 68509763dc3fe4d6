/*
 * Keeps the plan that the week grid draws, for a week or a single day, in step with its inputs.
 * Every setter, the source's task and event signals, the clock timer and finished fetches funnel
 * into rebuild(), which does nothing before componentComplete or while held. It announces
 * planChanged or runningChanged only when the result differs by content. When the shown range
 * reaches past the provider's loaded events, the events of exactly that range are fetched and used
 * instead. Moves show at once as pending entries that the finished request removes.
 */
#include "views/week_view_state.h"

#include "models/task_window.h"
#include "providers/failure_message.h"
#include "providers/todo_provider.h"

#include <QAbstractItemModel>

namespace {

// The same task or event at the same place, by content rather than by identity.
bool samePlace(const PlacedTask &a, const PlacedTask &b)
{
    return a.todo() == b.todo() && a.event() == b.event() && a.window() == b.window() && a.lane() == b.lane()
           && a.lanes() == b.lanes();
}

bool samePlaces(const QList<PlacedTask> &a, const QList<PlacedTask> &b)
{
    // The four-iterator std::equal also fails when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), samePlace);
}

// Both plans show the same days with the same items at the same places.
bool sameLayout(const WeekPlan &a, const WeekPlan &b)
{
    return a.deadlines() == b.deadlines() && a.undated() == b.undated()
           && std::equal(a.days().begin(), a.days().end(), b.days().begin(), b.days().end(),
               [](const DayPlan &x, const DayPlan &y) {
                   return x.date() == y.date() && samePlaces(x.timed(), y.timed()) && samePlaces(x.allDay(), y.allDay());
               });
}

bool sameRunning(const std::optional<PlacedTask> &a, const std::optional<PlacedTask> &b)
{
    // Two empty values are equal; the places are compared only when both hold one.
    return a.has_value() == b.has_value() && (!a || samePlace(*a, *b));
}

} // namespace

// m_now is set at once, so the anchor and isCurrent() have a present to work from before the first
// tick.
WeekViewState::WeekViewState(QObject *parent) : QObject(parent), m_now(QDateTime::currentDateTime())
{
    m_timer.setInterval(redrawInterval);
    // Each tick reads the wall clock afresh, so the view is right after a clock change or a sleep.
    connect(&m_timer, &QTimer::timeout, this, [this] { setNow(QDateTime::currentDateTime()); });
}

TodoProvider *WeekViewState::source() const
{
    return m_source;
}

void WeekViewState::setSource(TodoProvider *source)
{
    if (m_source == source)
        return;
    if (m_source) {
        // Drops every connection to this object from the old source and its event model, lambdas
        // included, so they cannot rebuild against the new source.
        disconnect(m_source, nullptr, this, nullptr);
        disconnect(m_source->eventModel(), nullptr, this, nullptr);
    }
    m_source = source;
    if (m_source) {
        connect(m_source, &TodoProvider::visibleTodosChanged, this, &WeekViewState::rebuild);
        // The loaded events renewed: so are those of a shown range beyond them.
        connect(m_source, &TodoProvider::eventsLoaded, this, [this] {
            fetchOutsideEvents(true);
            rebuild();
        });
        const QAbstractItemModel *events = m_source->eventModel();
        // Any change to the loaded events can change what shownEvents() returns, so each one
        // rebuilds.
        connect(events, &QAbstractItemModel::modelReset, this, &WeekViewState::rebuild);
        connect(events, &QAbstractItemModel::rowsInserted, this, &WeekViewState::rebuild);
        connect(events, &QAbstractItemModel::rowsRemoved, this, &WeekViewState::rebuild);
        connect(events, &QAbstractItemModel::rowsMoved, this, &WeekViewState::rebuild);
        connect(events, &QAbstractItemModel::dataChanged, this, &WeekViewState::rebuild);
    }
    Q_EMIT sourceChanged();
    // Fetched events belonged to the old source, so they are forgotten before asking again.
    m_outsideEvents.reset();
    m_outsideAsked.reset();
    fetchOutsideEvents(false);
    rebuild();
}

void WeekViewState::setWeekStartsOn(int weekStartsOn)
{
    if (m_weekStartsOn == weekStartsOn)
        return;
    m_weekStartsOn = weekStartsOn;
    Q_EMIT weekStartsOnChanged();
    // Before completion there is no anchor yet; componentComplete computes it with the new first
    // weekday.
    if (m_complete)
        setAnchor(startFor(m_anchor));
    rebuild();
}

void WeekViewState::setShowWeekend(bool showWeekend)
{
    if (m_showWeekend == showWeekend)
        return;
    m_showWeekend = showWeekend;
    Q_EMIT showWeekendChanged();
    rebuild();
}

void WeekViewState::setDayOnly(bool dayOnly)
{
    if (m_dayOnly == dayOnly)
        return;
    const bool wasCurrent = isCurrent();
    m_dayOnly = dayOnly;
    Q_EMIT dayOnlyChanged();
    // A range that held today still holds it after switching; otherwise the anchor's own day is
    // kept. Example: on today's week, switching to day mode shows today rather than the week's
    // first day.
    if (m_complete)
        setAnchor(startFor(wasCurrent ? m_now.date() : m_anchor));
    fetchOutsideEvents(false);
    rebuild();
}

void WeekViewState::setTicking(bool ticking)
{
    if (m_ticking == ticking)
        return;
    m_ticking = ticking;
    Q_EMIT tickingChanged();
    // Back from a pause (a hidden window) the present has moved on.
    if (m_complete && m_ticking)
        setNow(QDateTime::currentDateTime());
    updateTimer();
}

void WeekViewState::setTickInterval(int interval)
{
    if (m_timer.interval() == interval)
        return;
    m_timer.setInterval(interval);
    Q_EMIT tickingChanged();
}

void WeekViewState::setNow(const QDateTime &now)
{
    if (m_now == now)
        return;
    const bool wasCurrent = isCurrent();
    m_now = now;
    Q_EMIT nowChanged();
    // isCurrent() depends on now, so the range is announced when the clock carries today into or
    // out of it.
    if (isCurrent() != wasCurrent)
        Q_EMIT rangeChanged();
    rebuild();
}

void WeekViewState::componentComplete()
{
    m_complete = true;
    // The anchor is first set here, after QML has set the first weekday and day mode.
    m_anchor = startFor(m_now.date());
    Q_EMIT rangeChanged();
    updateTimer();
    fetchOutsideEvents(false);
    rebuild();
}

void WeekViewState::step(int delta)
{
    // A step is one day in day mode, seven otherwise; -1 in week mode goes back a week. qint64
    // keeps the product from overflowing int.
    setAnchor(m_anchor.addDays(qint64(delta) * (m_dayOnly ? 1 : 7)));
}

void WeekViewState::goToday()
{
    setAnchor(startFor(m_now.date()));
}

void WeekViewState::setHeld(bool held)
{
    if (m_held == held)
        return;
    m_held = held;
    Q_EMIT heldChanged();
    rebuild();
}

void WeekViewState::reschedule(const Todo &todo, const QDateTime &deadline, int minutes)
{
    if (!m_source || !todo.canEdit())
        return;
    // Each move takes a new number; a later move of the same task replaces the entry.
    m_pendingMoves.insert(todo.id(), { ++m_movesStarted, todo.rescheduledTo(deadline, minutes) });
    rebuild();
    doReschedule(todo, deadline, minutes);
}

QCoro::Task<> WeekViewState::doReschedule(Todo todo, QDateTime deadline, int minutes)
{
    QPointer<WeekViewState> self(this);
    // Read before the first await, right after reschedule() raised it, so it numbers this move.
    const quint64 number = m_movesStarted;
    std::exception_ptr failure;
    try {
        co_await m_source->reschedule(todo, deadline, minutes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    const auto pending = m_pendingMoves.constFind(todo.id());
    // A newer move of the same task has another number, so its entry stays and the view keeps its
    // latest target; a failed move also clears its entry, so the task falls back to the source's
    // state.
    if (pending != m_pendingMoves.cend() && pending->number == number) {
        m_pendingMoves.erase(pending);
        rebuild();
    }
    if (failure)
        Q_EMIT refused(QStringLiteral("Could not move the task: ") + failureMessage(failure));
}

QDate WeekViewState::startFor(QDate day) const
{
    // The day itself in day mode, else the first day of the week that holds it.
    return m_dayOnly ? day : weekStartFor(day.startOfDay(), m_weekStartsOn).date();
}

void WeekViewState::setAnchor(QDate anchor)
{
    if (m_anchor == anchor)
        return;
    m_anchor = anchor;
    Q_EMIT rangeChanged();
    fetchOutsideEvents(false);
    rebuild();
}

std::pair<QDate, QDate> WeekViewState::shownDays() const
{
    // Inclusive: one day, or seven days from the anchor.
    return { m_anchor, m_anchor.addDays(m_dayOnly ? 0 : 6) };
}

QList<CalendarEvent> WeekViewState::shownEvents() const
{
    // Fetched events count only while they cover exactly the shown range; during a fetch for a new
    // range the loaded events stand in.
    if (m_outsideEvents && m_outsideEvents->days == shownDays())
        return m_outsideEvents->events;
    return m_source ? m_source->events() : QList<CalendarEvent>();
}

void WeekViewState::fetchOutsideEvents(bool renew)
{
    if (!m_complete || !m_source)
        return;
    const std::pair<QDate, QDate> days = shownDays();
    const auto &loaded = m_source->eventRange();
    // Nothing loaded yet (or forgotten at sign-out): the loaded events alone, when they come.
    if (!loaded || (loaded->first <= days.first && days.second <= loaded->second)) {
        m_outsideEvents.reset();
        m_outsideAsked.reset();
        return;
    }
    // A request already in flight is not repeated; a finished fetch of the same range is reused
    // unless `renew` asks for fresh events.
    if (m_outsideAsked == days || (!renew && m_outsideEvents && m_outsideEvents->days == days))
        return;
    doFetchOutsideEvents(days);
}

QCoro::Task<> WeekViewState::doFetchOutsideEvents(std::pair<QDate, QDate> days)
{
    QPointer<WeekViewState> self(this);
    // Recorded before the await, so a request for the same range while this one is in flight is
    // not repeated, and one for another range makes this answer stale.
    m_outsideAsked = days;
    const QList<CalendarEvent> events = co_await m_source->fetchEvents(days.first, days.second);
    // Only the answer for the range asked for last counts.
    if (!self || m_outsideAsked != days)
        co_return;
    // Cleared so a later renewal of the same range is not mistaken for one in flight.
    m_outsideAsked.reset();
    m_outsideEvents = OutsideEvents { days, events };
    rebuild();
}

void WeekViewState::updateTimer()
{
    if (m_complete && m_ticking)
        m_timer.start();
    else
        m_timer.stop();
}

void WeekViewState::rebuild()
{
    if (!m_complete || m_held)
        return;
    QList<Todo> todos = m_source ? m_source->visibleTodos() : QList<Todo>();
    if (!m_pendingMoves.isEmpty()) {
        // Tasks with a move in flight are drawn at their new place until the request finishes.
        for (Todo &todo : todos) {
            const auto pending = m_pendingMoves.constFind(todo.id());
            if (pending != m_pendingMoves.cend())
                todo = pending->moved;
        }
    }
    const QList<CalendarEvent> events = shownEvents();
    // One or seven days from the anchor's midnight.
    const WeekPlan plan = buildWeek(todos, m_anchor.startOfDay(), events, m_now, m_dayOnly ? 1 : 7, m_showWeekend);
    // Comparing by content keeps a tick or a signal that changes nothing drawn from announcing a
    // new plan.
    if (!sameLayout(plan, m_plan)) {
        m_plan = plan;
        Q_EMIT planChanged();
    }
    // The running item is compared apart from the layout, so it can change without planChanged.
    if (!sameRunning(plan.running(), m_running) || plan.moreRunning() != m_moreRunning) {
        m_running = plan.running();
        m_moreRunning = plan.moreRunning();
        Q_EMIT runningChanged();
    }
}
