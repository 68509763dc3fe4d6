#pragma once

#include "connection_limits.h"
#include "connection_watch.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

namespace kelvory::server {

// The listening socket the HTTP server is bound to. Every accepted connection gets a ConnectionWatch
// before the server sees it; once a second the gate closes connections past their deadline, and at
// the connection cap it closes an idle one to make room, those never answered first, each group
// oldest first, none within its grace (see ConnectionLimits); it turns the newcomer away when none
// qualifies.
class ConnectionGate : public QTcpServer
{
    Q_OBJECT

public:
    ConnectionGate(ConnectionLimits limits, RequestScreen screen, QObject *parent = nullptr);

    int openConnections() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void sweep();
    bool makeRoom(qint64 nowMs);

    ConnectionLimits m_limits;
    RequestScreen m_screen;
    QList<QPointer<ConnectionWatch>> m_watches;
    QTimer m_sweeper;
};

// Raises this process's limit of open files to its hard limit, so the connection cap (not the
// system) decides when connections are refused; returns the limit now in force.
long long raiseOpenFileLimit();

} // namespace kelvory::server
