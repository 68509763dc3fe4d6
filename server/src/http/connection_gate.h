#pragma once

#include "http/connection_limits.h"
#include "http/connection_watch.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

namespace kelvory::server {

// The listening socket the HTTP server is bound to. Every accepted connection gets a ConnectionWatch
// before the server sees it; once a second the gate closes connections past their deadline. At the
// connection cap it closes an idle one to make room, those never answered first, each group oldest
// first, none within its grace (see ConnectionLimits); at an address's own limit it does the same
// among that address's connections only. It turns the newcomer away when none qualifies.
class ConnectionGate : public QTcpServer
{
    Q_OBJECT

public:
    ConnectionGate(ConnectionLimits limits, RequestScreen screen, QObject *parent = nullptr);

    int openConnections() const;
    // Open connections from the peer with `peerKey` (see peerKeyOf).
    int openConnectionsFrom(const QByteArray &peerKey) const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void sweep();
    // Closes one idle connection past its grace, from `peerKey` only when given; false when none qualifies.
    bool makeRoom(qint64 nowMs, const QByteArray &peerKey = {});

    ConnectionLimits m_limits;
    RequestScreen m_screen;
    QList<QPointer<ConnectionWatch>> m_watches;
    QTimer m_sweeper;
};

// What the per-address limit counts a peer under: its IPv4 address (also when mapped into IPv6), or
// the /64 network of an IPv6 address, since one host commonly holds a whole /64.
QByteArray peerKeyOf(const QHostAddress &address);

// Raises this process's limit of open files to its hard limit, so the connection cap (not the
// system) decides when connections are refused; returns the limit now in force.
long long raiseOpenFileLimit();

} // namespace kelvory::server
