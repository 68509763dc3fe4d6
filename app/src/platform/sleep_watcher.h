#pragma once

#include <QObject>

// Tells when the machine wakes from sleep, through the login manager on the system bus where
// there is one; elsewhere it stays silent and the scheduler's own clock checks notice the jump.
class SleepWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SleepWatcher(QObject *parent = nullptr);

Q_SIGNALS:
    void resumed();

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);
};
