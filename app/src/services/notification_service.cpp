/*
 * Mirrors the task list as scheduled desktop notifications through NotificationScheduler. ready()
 * starts the scheduler lazily, and a failed start clears m_enabled, so every later call returns at
 * once. sync cancels the pending reminder and due notices, schedules the future ones again, then
 * hands over to syncNow. syncNow keeps in m_nowKey a key for what the now notice shows ("off",
 * "empty" or a signature of the slices) and reposts the slices only when that key changes.
 * m_lastTodos keeps the last list so a time-zone change can run sync again.
 */
#include "services/notification_service.h"

#include "logging.h"
#include "models/now_slices.h"
#include "platform/notification_scheduler.h"
#include "services/settings_service.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

QString quoted(const QString &title)
{
    return u'"' + title + u'"';
}

QString nowText(const NowSlice &slice)
{
    // A slice whose time was assumed shows "Due today"; otherwise its window end shows as a clock
    // time, e.g. an end at 17:30 with two others gives "Due 17:30  ·  +2 more".
    QString text = slice.window().timeAssumed()
        ? QStringLiteral("Due today")
        : QStringLiteral("Due ") + slice.window().end().toString(QStringLiteral("HH:mm"));
    if (slice.others() >= 1)
        text += QStringLiteral("  ·  +%1 more").arg(slice.others());
    return text;
}

QString signatureOf(const QList<NowSlice> &slices)
{
    // Each slice becomes "id@from-until:title", and the pieces are joined with '|'; a change in
    // any task, bound or title of a slice gives a new key.
    QStringList pieces;
    pieces.reserve(slices.size());
    for (const NowSlice &slice : slices) {
        pieces.append(QString::number(slice.todo().id()) + u'@' + slice.from().toString(Qt::ISODate) + u'-'
                      + slice.until().toString(Qt::ISODate) + u':' + slice.todo().title());
    }
    return pieces.join(u'|');
}

} // namespace

NotificationService::NotificationService(NotificationScheduler *scheduler, SettingsService *settings, QObject *parent) :
    QObject(parent), m_scheduler(scheduler), m_settings(settings)
{
    connect(m_scheduler, &NotificationScheduler::taskActivated, this, &NotificationService::taskActivated);
    // Due moments are local wall-clock times: a new zone puts them at other instants.
    connect(m_scheduler, &NotificationScheduler::zoneChanged, this, [this] { sync(m_lastTodos); });
}

void NotificationService::init()
{
    // Once ready, or after a failed start, there is nothing left to do, so repeated calls are
    // cheap.
    if (!m_enabled || m_ready)
        return;
    try {
        // The zone database and the device's zone come with Qt; the desktop has no channels, so
        // there are none to create and no earlier ones to delete.
        m_scheduler->init();
        m_ready = true;
    } catch (const NotificationError &error) {
        m_enabled = false;
        qCDebug(lcNotifications).noquote() << "Notifications unavailable: " + QString::fromUtf8(error.what());
    }
}

bool NotificationService::ready()
{
    if (!m_enabled)
        return false;
    // The scheduler is started on first use, so constructing the service never touches it.
    init();
    return m_ready;
}

void NotificationService::requestPermissions()
{
    if (!ready())
        return;
    qCDebug(lcNotifications) << "Notification permission: the desktop shows notifications without asking";
}

void NotificationService::sync(const QList<Todo> &todos)
{
    if (!ready())
        return;
    m_lastTodos = todos;
    // Cancel what the last pass scheduled; the now notice's later slices stay, since it is
    // posted again only when it changes.
    for (const qint64 id : m_scheduler->pendingIds()) {
        // Positive identifiers are reminder (odd) and due (even) notices; the negative now-notice
        // slices and the test notice (0) are left alone.
        if (id > 0)
            m_scheduler->cancel(id);
    }
    // A constant; it only feeds the log line below.
    const bool exactAlarms = true;
    const qint64 now = m_scheduler->nowMs();
    int scheduled = 0;
    for (const Todo &todo : todos) {
        if (todo.completed())
            continue;
        const QList<Reminder> &reminders = todo.reminders();
        for (qsizetype i = 0; i < reminders.size(); ++i) {
            const Reminder &reminder = reminders[i];
            const Notice notice{Reminder::labelFor(i, reminders.size()), todo.title(), NoticeChannel::Reminders, todo.id()};
            // scheduleNotice returns a bool, so each call adds 1 when the notice was scheduled and
            // 0 when its moment has passed.
            scheduled += scheduleNotice(reminderNoticeId(reminder.id()), reminder.remindAtMs(), notice, now);
        }
        // A due notice is scheduled only for a task without reminders, so such a task never gets
        // both.
        if (reminders.isEmpty()) {
            if (const std::optional<QDateTime> due = todo.dueAt()) {
                const Notice notice{QStringLiteral("Task due"), todo.title(), NoticeChannel::Reminders, todo.id()};
                scheduled += scheduleNotice(dueNoticeId(todo.id()), due->toMSecsSinceEpoch(), notice, now);
            }
        }
    }
    qCDebug(lcNotifications).noquote() << QStringLiteral("Reminders scheduled: %1 (exact alarms: %2)")
                                              .arg(scheduled)
                                              .arg(exactAlarms ? QStringLiteral("true") : QStringLiteral("false"));
    syncNow(todos, m_settings->nowNotice());
}

bool NotificationService::scheduleNotice(qint64 id, qint64 atMs, const Notice &notice, qint64 nowMs)
{
    // Past moments are dropped, not shown late.
    if (atMs <= nowMs)
        return false;
    m_scheduler->schedule(id, atMs, notice);
    return true;
}

void NotificationService::syncNow(const QList<Todo> &todos, bool show)
{
    if (!ready())
        return;
    if (!show) {
        // Recording "off" makes later calls with the setting off do nothing after the first clear.
        if (m_nowKey != QStringLiteral("off")) {
            clearNow();
            m_nowKey = QStringLiteral("off");
        }
        return;
    }
    const qint64 now = m_scheduler->nowMs();
    const QList<NowSlice> slices = nowSlices(todos, QDateTime::fromMSecsSinceEpoch(now));
    if (slices.isEmpty()) {
        // As with "off": an empty slice list clears the notice once, and later empty passes do
        // nothing.
        if (m_nowKey != QStringLiteral("empty")) {
            clearNow();
            m_nowKey = QStringLiteral("empty");
        }
        return;
    }
    const QString signature = signatureOf(slices);
    // An unchanged signature means the slices posted earlier still hold, so nothing is cancelled
    // or posted again.
    if (m_nowKey == signature)
        return;
    clearNow();
    m_nowKey = signature;
    // At most nowSliceCount slices are posted. The first is shown at once and the rest are
    // scheduled at their start; each carries its length in ms, e.g. a 10:00 to 11:00 slice carries
    // 3,600,000.
    for (qsizetype i = 0; i < slices.size() && i < nowSliceCount; ++i) {
        const NowSlice &slice = slices[i];
        const Notice notice{QStringLiteral("Now: ") + slice.todo().title(), nowText(slice), NoticeChannel::NowNotice,
                            slice.todo().id(), slice.untilMs() - slice.fromMs()};
        // A failure on one slice is logged, and the loop goes on with the next one.
        try {
            if (i == 0)
                m_scheduler->show(nowNoticeId(0), notice);
            else
                m_scheduler->schedule(nowNoticeId(int(i)), slice.fromMs(), notice);
        } catch (const NotificationError &error) {
            qCDebug(lcNotifications).noquote() << "Could not post the now notice for " + quoted(slice.todo().title())
                                                      + ": " + QString::fromUtf8(error.what());
        }
    }
}

void NotificationService::clearNow()
{
    // Cancels all 24 slice identifiers, whether or not each one was posted.
    for (int i = 0; i < nowSliceCount; ++i)
        m_scheduler->cancel(nowNoticeId(i));
}

bool NotificationService::showTest()
{
    if (!ready())
        return false;
    try {
        m_scheduler->show(testNoticeId, Notice{QStringLiteral("Test reminder"),
                                               QStringLiteral("Reminders from Kelvory will look like this.")});
        return true;
    } catch (const NotificationError &error) {
        qCDebug(lcNotifications).noquote() << "Test notification failed: " + QString::fromUtf8(error.what());
        return false;
    }
}

void NotificationService::clearAll()
{
    // Cleared before the readiness check, so a later zone change cannot reschedule the tasks of a
    // signed-out session.
    m_lastTodos.clear();
    if (!ready())
        return;
    // Unlike sync, this cancels every pending identifier, including the now slices and the test
    // notice.
    for (const qint64 id : m_scheduler->pendingIds())
        m_scheduler->cancel(id);
    clearNow();
    // With no key, the next syncNow cannot match "off", "empty" or a signature, so it always acts.
    m_nowKey.reset();
}
