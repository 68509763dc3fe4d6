#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

// The platform cannot run work in the background.
class BackgroundError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Runs a task now and then in the background, while the network is there. A run reports
// whether it succeeded; a scheduler may retry a failed run early.
class BackgroundScheduler
{
public:
    using Run = std::function<QCoro::Task<bool>()>;

    virtual ~BackgroundScheduler() = default;

    // Registers the periodic task under a unique name. Throws BackgroundError.
    virtual void registerPeriodic(const QString &name, std::chrono::minutes period, Run run) = 0;
};
