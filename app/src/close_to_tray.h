#pragma once

#include <QObject>

#include <functional>

class QWindow;

// Decides what closing the main window does: hides it while `keepRunning` says Kelvory should
// go on in the tray (reminders wait, the person wants it, a tray exists), and quits otherwise.
// Lives as long as the window.
class CloseToTray : public QObject
{
    Q_OBJECT

public:
    CloseToTray(QWindow *window, std::function<bool()> keepRunning);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWindow *m_window;
    std::function<bool()> m_keepRunning;
};
