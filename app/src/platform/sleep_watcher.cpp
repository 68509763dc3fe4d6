/*
 * Subscribes to the login manager's PrepareForSleep signal on the system bus and emits resumed
 * when it reports false, meaning the machine woke; without a system bus nothing is connected.
 */
#include "platform/sleep_watcher.h"

#include <QDBusConnection>

SleepWatcher::SleepWatcher(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                    SLOT(onPrepareForSleep(bool)));
    }
}

void SleepWatcher::onPrepareForSleep(bool sleeping)
{
    if (!sleeping)
        Q_EMIT resumed();
}
