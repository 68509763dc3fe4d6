#pragma once

#include "models/todo.h"
#include "platform/notice.h"
#include "providers/task_list_listener.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class NotificationScheduler;
class SettingsService;

// Turns the task list into desktop notifications: one for every future reminder of every open
// task, a "Task due" notice for an open task with a due moment and no reminders, and, when the
// person has it on, the standing now notice naming the task to work on now. Every pass cancels
// what the previous one scheduled and schedules again, so the desktop mirrors the last list.
// Nothing here fails towards its caller: failures are one debug-log line each.
class NotificationService : public QObject, public TaskListListener
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NotificationService is created by the application root")

public:
    // The now notice's slices are shown under the 24 identifiers -1 to -24, which no reminder
    // (odd, from 3) or task (even, from 2) can take; the test notice is 0.
    static constexpr int nowSliceCount = 24;
    static constexpr qint64 testNoticeId = 0;
    static qint64 reminderNoticeId(qint64 reminderId) { return 2 * reminderId + 1; }
    static qint64 dueNoticeId(qint64 taskId) { return 2 * taskId; }
    static qint64 nowNoticeId(int slice) { return -1 - slice; }

    NotificationService(NotificationScheduler *scheduler, SettingsService *settings, QObject *parent = nullptr);

    // Readies the scheduler; safe to call again. A failure turns every later call into nothing.
    void init();
    // The desktop grants notifications without asking; says so in the debug log.
    Q_INVOKABLE void requestPermissions();
    // Schedules everything again from the list, then refreshes the now notice.
    void sync(const QList<Todo> &todos);
    // Refreshes the now notice; `show` is the person's now-notice setting.
    void syncNow(const QList<Todo> &todos, bool show);
    // Shows a test notification at once; false when it could not be shown.
    Q_INVOKABLE bool showTest();
    // Cancels every scheduled reminder and takes the now notice away (the person signed out).
    void clearAll();

    void tasksPublished(const QList<Todo> &todos) override { sync(todos); }

Q_SIGNALS:
    // The person clicked a reminder or due notice of this task.
    void taskActivated(qint64 taskId);

private:
    bool ready();
    bool scheduleNotice(qint64 id, qint64 atMs, const Notice &notice, qint64 nowMs);
    void clearNow();

    NotificationScheduler *m_scheduler;
    SettingsService *m_settings;
    bool m_ready = false;
    bool m_enabled = true;
    std::optional<QString> m_nowKey;
    // The list of the last pass, scheduled again when the time zone changes.
    QList<Todo> m_lastTodos;
};
