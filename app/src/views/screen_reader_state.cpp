/*
 * Tracks whether accessibility is active. The state is read once at construction, then kept
 * current by observing QAccessible's activation changes until destruction.
 */
#include "views/screen_reader_state.h"

ScreenReaderState::ScreenReaderState(QObject *parent) : QObject(parent), m_active(QAccessible::isActive())
{
    QAccessible::installActivationObserver(this);
}

ScreenReaderState::~ScreenReaderState()
{
    QAccessible::removeActivationObserver(this);
}

void ScreenReaderState::accessibilityActiveChanged(bool active)
{
    // A repeated report of the same state emits nothing.
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}
