#include "platform/timer_background_scheduler.h"

#include "logging.h"

#include <QNetworkInformation>
#include <QPointer>

TimerBackgroundScheduler::TimerBackgroundScheduler(QObject *parent) : QObject(parent)
{
    // A coarse timer: a few seconds early or late do not matter, and the system may batch it.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TimerBackgroundScheduler::runNow);
}

void TimerBackgroundScheduler::registerPeriodic(const QString &name, std::chrono::minutes period, Run run)
{
    m_run = std::move(run);
    m_timer.start(period);
    qCDebug(lcBackground) << "Periodic task" << name << "every" << period.count() << "minutes";
    // Where the platform reports reachability, a network that comes back starts a run at once.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        QNetworkInformation *network = QNetworkInformation::instance();
        connect(network, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability now) {
            if (now == QNetworkInformation::Reachability::Online)
                runNow();
        });
    }
}

void TimerBackgroundScheduler::runNow()
{
    if (m_run && !m_running)
        runOnce();
}

QCoro::Task<> TimerBackgroundScheduler::runOnce()
{
    QPointer<TimerBackgroundScheduler> self(this);
    m_running = true;
    co_await m_run();
    if (self)
        m_running = false;
}
