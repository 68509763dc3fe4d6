#pragma once

#include "services/device_context.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

// Handles a tap on the home-screen widget: an address with the host "toggle" and the task's id
// ticks that task off on the service and publishes the refetched list. Any other address, a
// malformed id or a signed-out person does nothing; a failure is one debug-log line.
QCoro::Task<> widgetInteractionCallback(QUrl uri, DeviceContext context);
