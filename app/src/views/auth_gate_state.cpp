#include "views/auth_gate_state.h"

#include "services/update_service.h"

#include <QQuickWindow>

void AuthGateState::setGate(QQuickItem *gate)
{
    if (m_gate == gate)
        return;
    m_gate = gate;
    Q_EMIT gateChanged();
}

void AuthGateState::componentComplete()
{
    if (!m_gate)
        return;
    if (m_gate->window())
        watchForFirstFrame();
    else
        connect(m_gate, &QQuickItem::windowChanged, this, &AuthGateState::watchForFirstFrame,
                Qt::SingleShotConnection);
}

void AuthGateState::watchForFirstFrame()
{
    QQuickWindow *window = m_gate ? m_gate->window() : nullptr;
    if (!window || m_started)
        return;
    m_started = true;
    connect(window, &QQuickWindow::frameSwapped, this, [this] { afterFirstFrame(); }, Qt::SingleShotConnection);
}

QCoro::Task<> AuthGateState::afterFirstFrame()
{
    QPointer<AuthGateState> self(this);
    const auto update = co_await UpdateService::instance().check();
    if (!self)
        co_return;
    // The desktop check never reports an update, so there is nothing to offer here.
    Q_UNUSED(update);
    Q_EMIT afterFirstFrameDone();
}
