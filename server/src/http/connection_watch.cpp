#include "http/connection_watch.h"

#include <QTcpSocket>

namespace kelvory::server {

namespace {

// A refused connection gets this long to take its answer before it is cut.
constexpr qint64 closingGraceMs = 5000;

} // namespace

ConnectionWatch::ConnectionWatch(
    QTcpSocket *socket, QByteArray peerKey, const ConnectionLimits &limits, RequestScreen screen, qint64 nowMs) :
    QObject(socket),
    m_socket(socket),
    m_peerKey(std::move(peerKey)),
    m_limits(limits),
    m_screen(std::move(screen)),
    m_openedAt(nowMs),
    m_phaseStarted(nowMs),
    m_lastActivity(nowMs),
    m_now(nowMs)
{
    // Connected before the server's own handler, so every chunk is seen here first.
    m_reading = connect(socket, &QTcpSocket::readyRead, this, &ConnectionWatch::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { m_lastActivity = monotonicMs(); });
}

ConnectionWatch *ConnectionWatch::of(QTcpSocket *socket)
{
    return socket ? socket->findChild<ConnectionWatch *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ConnectionWatch::answered(qint64 nowMs)
{
    if (m_awaitingAnswers > 0)
        --m_awaitingAnswers;
    m_servedAny = true;
    m_lastActivity = nowMs;
}

bool ConnectionWatch::isIdle() const
{
    return m_phase == Phase::Head && m_awaitingAnswers == 0 && m_socket->bytesToWrite() == 0;
}

bool ConnectionWatch::isClosing() const
{
    return m_phase == Phase::Closing || m_socket->state() == QAbstractSocket::UnconnectedState;
}

void ConnectionWatch::checkDeadline(qint64 nowMs)
{
    // The server gave up on a request it could not parse and forgot the socket: nobody else will
    // close or delete it.
    if (m_phase != Phase::Closing && !m_reading) {
        m_phase = Phase::Closing;
        m_socket->abort();
        m_socket->deleteLater();
        return;
    }
    qint64 deadline = 0;
    if (m_phase == Phase::Closing)
        deadline = m_phaseStarted + closingGraceMs;
    else if (m_awaitingAnswers > 0)
        deadline = m_lastActivity + m_limits.answerTimeout.count();
    else if (m_phase == Phase::Body || m_socket->bytesToWrite() > 0)
        deadline = m_lastActivity + m_limits.idleTimeout.count();
    else if (!m_head.isEmpty() || !m_servedAny)
        deadline = m_phaseStarted + m_limits.headTimeout.count();
    else
        deadline = m_lastActivity + m_limits.idleTimeout.count();
    if (nowMs >= deadline)
        close();
}

void ConnectionWatch::close()
{
    m_phase = Phase::Closing;
    m_socket->abort();
}

void ConnectionWatch::onReadyRead()
{
    m_now = monotonicMs();
    m_lastActivity = m_now;
    if (m_phase == Phase::Closing)
        return;
    // Only what the server has not read yet: it reads all there is right after this.
    const QByteArray data = m_socket->peek(m_socket->bytesAvailable());
    qsizetype at = 0;
    while (at < data.size()) {
        if (m_phase == Phase::Head) {
            if (!takeHeadBytes(data, at))
                return;
            continue;
        }
        const qint64 taken = std::min<qint64>(m_bodyLeft, data.size() - at);
        m_bodyLeft -= taken;
        at += taken;
        if (m_bodyLeft == 0) {
            ++m_awaitingAnswers;
            m_phase = Phase::Head;
            m_phaseStarted = m_now;
        }
    }
}

bool ConnectionWatch::takeHeadBytes(const QByteArray &data, qsizetype &at)
{
    if (m_head.isEmpty()) {
        // Blank lines between requests are allowed and ignored.
        while (at < data.size() && (data.at(at) == '\r' || data.at(at) == '\n'))
            ++at;
        if (at == data.size())
            return true;
        m_phaseStarted = m_now;
    }
    const qsizetype searchFrom = std::max<qsizetype>(0, m_head.size() - 3);
    m_head.append(data.constData() + at, data.size() - at);
    const qsizetype end = m_head.indexOf("\r\n\r\n", searchFrom);
    const qsizetype headSize = end < 0 ? m_head.size() : end + 4;
    if (headSize > m_limits.maxHeadBytes) {
        refuse({ 431, "Request Header Fields Too Large", "The request headers are too large." });
        return false;
    }
    if (end < 0) {
        at = data.size();
        return true;
    }
    // Give back what belongs to the body or the next request.
    at = data.size() - (m_head.size() - headSize);
    const std::optional<RequestHead> head = parseRequestHead(m_head.left(end));
    m_head.clear();
    if (!head) {
        refuse({ 400, "Bad Request", "The request is malformed." });
        return false;
    }
    const std::optional<qint64> length = announcedBodyLength(*head);
    if (!length) {
        refuse({ 411, "Length Required", "A request body needs one valid Content-Length." });
        return false;
    }
    if (const std::optional<EarlyRefusal> refusal = m_screen(*head, *length)) {
        refuse(*refusal);
        return false;
    }
    m_phaseStarted = m_now;
    if (*length == 0) {
        ++m_awaitingAnswers;
        return true;
    }
    m_bodyLeft = *length;
    m_phase = Phase::Body;
    return true;
}

void ConnectionWatch::refuse(const EarlyRefusal &refusal)
{
    // Nothing more of this connection reaches the server, which has not seen this chunk yet.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    const QByteArray body = R"({"detail":")" + refusal.detail + R"("})";
    m_socket->write("HTTP/1.1 " + QByteArray::number(refusal.status) + ' ' + refusal.reason
        + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body);
    m_phase = Phase::Closing;
    m_phaseStarted = m_now;
    m_socket->disconnectFromHost();
}

} // namespace kelvory::server
