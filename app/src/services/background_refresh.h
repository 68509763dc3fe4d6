#pragma once

#include "services/device_context.h"

#include <qcoro/qcorotask.h>

class BackgroundScheduler;

// Registers the periodic refresh of the widget and the reminders; on a platform without
// background work it writes one debug-log line and returns.
void initBackgroundRefresh(BackgroundScheduler &scheduler, DeviceContext context);

// One refresh run: fetches every task with the stored session and hands them to the widget and
// the reminders. Signed out, it makes no request. Always reports success, so the scheduler never
// retries early; failures are swallowed.
QCoro::Task<bool> callbackDispatcher(DeviceContext context);
