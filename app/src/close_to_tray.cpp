/*
 * On each close of the watched window, asks keepRunning whether to swallow the close and hide the
 * window, or to quit the application and let the close go through.
 */
#include "close_to_tray.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

CloseToTray::CloseToTray(QWindow *window, std::function<bool()> keepRunning) :
    QObject(window), m_window(window), m_keepRunning(std::move(keepRunning))
{
    window->installEventFilter(this);
}

bool CloseToTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close)
        return false;
    if (m_keepRunning()) {
        event->ignore();
        m_window->hide();
        return true;
    }
    QCoreApplication::quit();
    return false;
}
