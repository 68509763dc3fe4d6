#pragma once

#include "platform/background_scheduler.h"

#include <QObject>
#include <QTimer>

// The desktop's background scheduler: while the application runs (also hidden in the tray), a
// timer starts the task every period, and again when the network comes back. One run at a time.
class TimerBackgroundScheduler : public QObject, public BackgroundScheduler
{
    Q_OBJECT

public:
    explicit TimerBackgroundScheduler(QObject *parent = nullptr);

    void registerPeriodic(const QString &name, std::chrono::minutes period, Run run) override;

    // Starts a run now unless one is going on.
    void runNow();

private:
    QCoro::Task<> runOnce();

    Run m_run;
    QTimer m_timer;
    bool m_running = false;
};
