#pragma once

#include "http/connection_limits.h"
#include "http/request_head.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

class QTcpSocket;

namespace kelvory::server {

// A refusal that the connection answers itself, before the server reads the request.
struct EarlyRefusal
{
    int status = 400;
    QByteArray reason;
    QByteArray detail;
};

// Decides from a request's head and announced body length whether it may go on to the server and
// how many body bytes it may send; a refusal is answered at once and the connection closed.
using RequestScreen = std::function<std::optional<EarlyRefusal>(const RequestHead &, qint64 bodyLength)>;

// Watches one connection beside the HTTP server: frames each request as its bytes arrive (before the
// server reads them), refuses oversized heads and bodies and what the screen refuses, and knows the
// connection's deadline. Lives as a child of its socket.
class ConnectionWatch : public QObject
{
    Q_OBJECT

public:
    ConnectionWatch(
        QTcpSocket *socket, QByteArray peerKey, const ConnectionLimits &limits, RequestScreen screen, qint64 nowMs);

    // The watch of `socket`, if it has one.
    static ConnectionWatch *of(QTcpSocket *socket);

    // The service has written its answer to one request of this connection.
    void answered(qint64 nowMs);

    // Closes the connection when its deadline has passed at `nowMs`.
    void checkDeadline(qint64 nowMs);
    // Whether closing it now loses nobody's work: no body is arriving and no answer is awaited.
    bool isIdle() const;
    // Closed or on its way out: no longer counted against the cap.
    bool isClosing() const;
    qint64 lastActivity() const { return m_lastActivity; }
    // Whether the connection has had an answer; one that never has is closed first at the cap.
    bool hasBeenServed() const { return m_servedAny; }
    qint64 openedAt() const { return m_openedAt; }
    // The peer the per-address limit counts this connection under.
    const QByteArray &peerKey() const { return m_peerKey; }
    void close();

private:
    enum class Phase { Head, Body, Closing };

    void onReadyRead();
    // Takes the bytes of `data` from `at` that belong to the current head; false once refused.
    bool takeHeadBytes(const QByteArray &data, qsizetype &at);
    void refuse(const EarlyRefusal &refusal);

    QTcpSocket *m_socket;
    QByteArray m_peerKey;
    // Broken when the server drops the connection (after a request it cannot parse).
    QMetaObject::Connection m_reading;
    const ConnectionLimits &m_limits;
    RequestScreen m_screen;
    Phase m_phase = Phase::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    int m_awaitingAnswers = 0;
    bool m_servedAny = false;
    qint64 m_openedAt = 0;
    qint64 m_phaseStarted = 0;
    qint64 m_lastActivity = 0;
    qint64 m_now = 0;
};

} // namespace kelvory::server
