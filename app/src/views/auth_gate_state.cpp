/*
 * Runs the gate's once-only work after its first frame. When the QML component is complete,
 * componentComplete passes the gate item to the free function afterFirstFrame together with a
 * callback. That callback starts this class's coroutine, which requests notification permission,
 * awaits the update check and, if the object still exists, emits afterFirstFrameDone.
 */
#include "views/auth_gate_state.h"

#include "services/notification_service.h"
#include "services/update_service.h"
#include "views/first_frame.h"

void AuthGateState::setGate(QQuickItem *gate)
{
    if (m_gate == gate)
        return;
    m_gate = gate;
    Q_EMIT gateChanged();
}

void AuthGateState::componentComplete()
{
    // If no gate is set when the component completes, nothing is scheduled.
    if (m_gate)
        ::afterFirstFrame(m_gate, this, [this] { afterFirstFrame(); });
}

QCoro::Task<> AuthGateState::afterFirstFrame()
{
    QPointer<AuthGateState> self(this);
    if (m_notifications)
        m_notifications->requestPermissions();
    const auto update = co_await UpdateService::instance().check();
    if (!self)
        co_return;
    // The desktop check never reports an update, so there is nothing to offer here.
    Q_UNUSED(update);
    Q_EMIT afterFirstFrameDone();
}
