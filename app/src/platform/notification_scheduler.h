#pragma once

#include "platform/notice.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>
#include <map>

class NotificationPoster;

// Keeps the notifications to show later, by identifier, and shows each once when its moment
// comes. Moments are instants (milliseconds since the epoch), so a change of zone or of daylight
// saving time moves none of them. The one timer is armed for the next moment only and at most a
// few minutes ahead; every tick reads the wall clock afresh, so a clock that jumped (the machine
// slept, the time was set) is noticed within minutes, and at once when the machine says it woke.
// A notice found late by at most an hour is shown with its time in the text; a later one is
// dropped. A notice is never shown twice for the same moment.
class NotificationScheduler : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    static constexpr qint64 longestWaitMs = 5 * 60 * 1000;
    static constexpr qint64 latenessLimitMs = 60 * 60 * 1000;
    // A notice shown less than this after its moment counts as on time.
    static constexpr qint64 onTimeMs = 60 * 1000;

    explicit NotificationScheduler(NotificationPoster *poster, Clock clock = {}, QObject *parent = nullptr);

    qint64 nowMs() const { return m_clock(); }

    // Readies the desktop side; throws NotificationError when it cannot show notifications.
    void init();
    // Shows the notice at the instant, under the identifier (replacing one pending under it).
    void schedule(qint64 id, qint64 atMs, const Notice &notice);
    // Shows the notice at once, in place of the one shown under the identifier. Throws
    // NotificationError.
    void show(qint64 id, const Notice &notice);
    // The identifiers waiting to be shown. Whatever is due is shown first, so a pass that
    // cancels and schedules again never loses a notice that was due during it.
    QList<qint64> pendingIds();
    // Forgets the pending notice and takes the shown one away.
    void cancel(qint64 id);

    qsizetype pendingCount() const { return qsizetype(m_pending.size()); }
    // Shows what is due and arms the timer for what comes next. Run by the timer, on wake, and
    // by tests that move the clock.
    void checkClock();

Q_SIGNALS:
    // The person clicked a notice that names a task.
    void taskActivated(qint64 taskId);
    // The machine's time zone changed; moments computed from local times need computing again.
    void zoneChanged();

private:
    struct Pending
    {
        qint64 atMs;
        Notice notice;
    };

    void deliverDue(qint64 nowMs);
    void deliver(qint64 id, const Pending &pending, qint64 nowMs);
    void arm(qint64 nowMs);
    void closeCancelled();
    void onActivated(quint32 posted);

    NotificationPoster *m_poster;
    Clock m_clock;
    std::map<qint64, Pending> m_pending;
    // The moment each identifier was last shown for, so the same moment is not shown again.
    QHash<qint64, qint64> m_deliveredAt;
    QHash<qint64, quint32> m_shown;
    QHash<quint32, qint64> m_taskOfPosted;
    // Shown notices cancelled in this turn of the event loop: closed at its end unless shown
    // again first, so a notice posted anew replaces the old one instead of flickering.
    QSet<qint64> m_cancelled;
    QTimer m_timer;
    QByteArray m_zone;
};
