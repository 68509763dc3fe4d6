#include "http/connection_gate.h"

#include <QTcpSocket>

#include <algorithm>
#include <sys/resource.h>

namespace kelvory::server {

ConnectionGate::ConnectionGate(ConnectionLimits limits, RequestScreen screen, QObject *parent) :
    QTcpServer(parent), m_limits(limits), m_screen(std::move(screen))
{
    // Room for bursts of connections in the kernel's queue (the system may cap it lower); the cap is
    // kept here, not there. A full queue drops a newcomer's connection attempt, which its system then
    // retries only after one second, then three, then seven: another address would wait behind a flood.
    setListenBacklogSize(4096);
    m_sweeper.setInterval(1000);
    connect(&m_sweeper, &QTimer::timeout, this, &ConnectionGate::sweep);
    m_sweeper.start();
}

int ConnectionGate::openConnections() const
{
    return static_cast<int>(std::count_if(m_watches.cbegin(), m_watches.cend(),
        [](const QPointer<ConnectionWatch> &watch) { return watch && !watch->isClosing(); }));
}

int ConnectionGate::openConnectionsFrom(const QByteArray &peerKey) const
{
    return static_cast<int>(
        std::count_if(m_watches.cbegin(), m_watches.cend(), [&peerKey](const QPointer<ConnectionWatch> &watch) {
            return watch && !watch->isClosing() && watch->peerKey() == peerKey;
        }));
}

void ConnectionGate::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    m_watches.removeAll(nullptr);
    const qint64 now = monotonicMs();
    QByteArray peerKey = peerKeyOf(socket->peerAddress());
    const bool admitted
        = (m_limits.maxConnectionsPerAddress <= 0 || openConnectionsFrom(peerKey) < m_limits.maxConnectionsPerAddress
              || makeRoom(now, peerKey))
        && (openConnections() < m_limits.maxConnections || makeRoom(now));
    if (!admitted) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_watches.append(new ConnectionWatch(socket, std::move(peerKey), m_limits, m_screen, now));
    addPendingConnection(socket);
}

bool ConnectionGate::makeRoom(qint64 nowMs, const QByteArray &peerKey)
{
    // Connections that never had an answer (idle or slowly sending sockets) go before kept-alive
    // ones that did; within each, the one idle the longest.
    auto before = [](const ConnectionWatch *a, const ConnectionWatch *b) {
        if (a->hasBeenServed() != b->hasBeenServed())
            return !a->hasBeenServed();
        return a->lastActivity() < b->lastActivity();
    };
    ConnectionWatch *oldest = nullptr;
    for (const QPointer<ConnectionWatch> &watch : std::as_const(m_watches)) {
        if (!watch || watch->isClosing() || !watch->isIdle() || (!peerKey.isEmpty() && watch->peerKey() != peerKey))
            continue;
        // A newcomer gets its first request read, and a kept-alive connection its next, before either
        // can be pushed out.
        const qint64 since = watch->hasBeenServed() ? watch->lastActivity() : watch->openedAt();
        const bool inGrace = nowMs - since < m_limits.evictionGrace.count();
        if (!inGrace && (!oldest || before(watch, oldest)))
            oldest = watch;
    }
    if (!oldest)
        return false;
    oldest->close();
    return true;
}

void ConnectionGate::sweep()
{
    const qint64 now = monotonicMs();
    m_watches.removeAll(nullptr);
    // Closing may destroy a watch; go over a copy of guarded pointers.
    const QList<QPointer<ConnectionWatch>> watches = m_watches;
    for (const QPointer<ConnectionWatch> &watch : watches) {
        if (watch)
            watch->checkDeadline(now);
    }
}

QByteArray peerKeyOf(const QHostAddress &address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4)
        return QByteArray::number(ipv4);
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char *>(ipv6.c), 8).toHex();
}

long long raiseOpenFileLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<long long>(limit.rlim_cur);
}

} // namespace kelvory::server
