/*
 * Holds notices waiting for their moment in a map keyed by identifier and posts them through the
 * poster when due, using one single-shot timer. schedule adds entries and pulls the timer earlier;
 * each tick runs checkClock, which reports a zone change, delivers everything due and re-arms for
 * the earliest remaining moment. Shown notices are tracked by identifier and by posted number, so
 * later posts replace them, cancels close them at the end of the event-loop turn, and clicks lead
 * back to their task.
 */
#include "platform/notification_scheduler.h"

#include "logging.h"
#include "platform/notification_poster.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

NotificationScheduler::NotificationScheduler(NotificationPoster *poster, Clock clock, QObject *parent) :
    QObject(parent),
    m_poster(poster),
    m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })),
    m_zone(QTimeZone::systemTimeZoneId())
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NotificationScheduler::checkClock);
    connect(m_poster, &NotificationPoster::activated, this, &NotificationScheduler::onActivated);
}

void NotificationScheduler::init()
{
    m_poster->open();
}

void NotificationScheduler::schedule(qint64 id, qint64 atMs, const Notice &notice)
{
    // A moment already delivered for this identifier is not queued again and any pending entry
    // under it is dropped, so rescheduling after delivery changes nothing.
    if (m_deliveredAt.value(id, -1) == atMs) {
        m_pending.erase(id);
        return;
    }
    m_pending.insert_or_assign(id, Pending{atMs, notice});
    // The timer never waits past the earliest moment, so a moment before its end is the new
    // earliest: re-arm for it without looking through the others.
    const qint64 wait = std::clamp<qint64>(atMs - m_clock(), 0, longestWaitMs);
    // The clamp caps the wait at five minutes and keeps the int cast in range: a moment 20 minutes
    // away arms 300000 ms, a past one arms 0.
    if (!m_timer.isActive() || wait < m_timer.remainingTime())
        m_timer.start(int(wait));
}

void NotificationScheduler::show(qint64 id, const Notice &notice)
{
    // A notice cancelled this turn but shown again keeps its posted number, so the poster replaces
    // it; taking it out of m_cancelled stops closeCancelled from closing it.
    const bool replacing = m_cancelled.remove(id) || m_shown.contains(id);
    const quint32 previous = replacing ? m_shown.value(id) : 0;
    const quint32 posted = m_poster->post(notice, previous);
    if (previous != 0 && previous != posted)
        m_taskOfPosted.remove(previous);
    m_shown.insert(id, posted);
    if (notice.taskId != 0)
        m_taskOfPosted.insert(posted, notice.taskId);
}

QList<qint64> NotificationScheduler::pendingIds()
{
    deliverDue(m_clock());
    QList<qint64> ids;
    ids.reserve(qsizetype(m_pending.size()));
    for (const auto &[id, pending] : m_pending)
        ids.append(id);
    return ids;
}

void NotificationScheduler::cancel(qint64 id)
{
    m_pending.erase(id);
    if (!m_shown.contains(id))
        return;
    // Only the first cancel of a turn queues closeCancelled; later ones just join the set.
    if (m_cancelled.isEmpty())
        QMetaObject::invokeMethod(this, &NotificationScheduler::closeCancelled, Qt::QueuedConnection);
    m_cancelled.insert(id);
}

void NotificationScheduler::checkClock()
{
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (zone != m_zone) {
        m_zone = zone;
        Q_EMIT zoneChanged();
    }
    const qint64 now = m_clock();
    deliverDue(now);
    arm(now);
}

void NotificationScheduler::deliverDue(qint64 nowMs)
{
    while (!m_pending.empty()) {
        // The map is ordered by identifier; due notices are found by moment.
        auto due = std::find_if(m_pending.begin(), m_pending.end(),
                                [nowMs](const auto &entry) { return entry.second.atMs <= nowMs; });
        if (due == m_pending.end())
            return;
        const qint64 id = due->first;
        const Pending pending = std::move(due->second);
        m_pending.erase(due);
        deliver(id, pending, nowMs);
    }
}

void NotificationScheduler::deliver(qint64 id, const Pending &pending, qint64 nowMs)
{
    const qint64 late = nowMs - pending.atMs;
    // The moment is recorded even when the notice is dropped or posting fails, so schedule never
    // queues it again.
    m_deliveredAt.insert(id, pending.atMs);
    if (late > latenessLimitMs) {
        qCDebug(lcNotifications) << "Dropped a notice" << late / 60000 << "minutes late:" << pending.notice.heading;
        return;
    }
    Notice notice = pending.notice;
    // Due at 09:00 and found at 09:02, late is 120000 ms, at least onTimeMs, so the text gains "
    // (at 09:00)"; found at 10:05 it is dropped instead.
    if (late >= onTimeMs) {
        const QString at = QLocale().toString(QDateTime::fromMSecsSinceEpoch(pending.atMs).time(), QStringLiteral("HH:mm"));
        notice.text += QStringLiteral(" (at %1)").arg(at);
    }
    try {
        show(id, notice);
    } catch (const NotificationError &error) {
        qCDebug(lcNotifications) << "Could not show" << notice.heading << ":" << error.what();
    }
}

void NotificationScheduler::arm(qint64 nowMs)
{
    if (m_pending.empty()) {
        m_timer.stop();
        return;
    }
    qint64 next = std::numeric_limits<qint64>::max();
    for (const auto &[id, pending] : m_pending)
        next = std::min(next, pending.atMs);
    m_timer.start(int(std::clamp<qint64>(next - nowMs, 0, longestWaitMs)));
}

void NotificationScheduler::closeCancelled()
{
    for (const qint64 id : std::as_const(m_cancelled)) {
        const quint32 posted = m_shown.take(id);
        if (posted == 0)
            continue;
        m_taskOfPosted.remove(posted);
        m_poster->close(posted);
    }
    m_cancelled.clear();
}

void NotificationScheduler::onActivated(quint32 posted)
{
    const qint64 task = m_taskOfPosted.value(posted);
    if (task != 0)
        Q_EMIT taskActivated(task);
}
