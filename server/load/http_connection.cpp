/*
 * A small HTTP/1.1 client over one socket. send() formats the request and either writes it to the
 * open socket or reconnects, in which case the connected handler writes it. readAnswer() buffers
 * bytes until the head and the Content-Length body have arrived, then finish() passes the answer
 * to the single pending callback. A non-null m_done marks a request in flight, and fail() ends
 * that request with status 0.
 */
#include "http_connection.h"

namespace kelvory::load {

HttpConnection::HttpConnection(QHostAddress address, quint16 port, QObject *parent) :
    QObject(parent), m_address(std::move(address)), m_port(port)
{
    // Disables Nagle's algorithm, so small requests are sent at once instead of being held back.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Whatever is in m_request is written on every connect, so a reconnect sends the current
    // request.
    connect(&m_socket, &QTcpSocket::connected, this, [this] { m_socket.write(m_request); });
    connect(&m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAnswer);
    // A connection lost between requests is made again by the next one; one lost during a request
    // fails it.
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_done)
            fail();
    });
}

void HttpConnection::send(const QByteArray &method, const QByteArray &path, const Headers &headers,
    const QByteArray &body, std::function<void(HttpAnswer)> done)
{
    // Content-Length is always sent, as 0 for an empty body.
    m_request = method + ' ' + path
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        m_request += name + ": " + value + "\r\n";
    m_request += "\r\n" + body;
    m_received.clear();
    m_done = std::move(done);
    m_clock.start();
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.write(m_request);
    else {
        // Aborting first drops a socket that was closing or unconnected before a new connection is
        // made.
        m_socket.abort();
        m_socket.connectToHost(m_address, m_port);
    }
}

void HttpConnection::readAnswer()
{
    m_received += m_socket.readAll();
    // With no request pending, incoming bytes are kept but not parsed.
    if (!m_done)
        return;
    const qsizetype headEnd = m_received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    HttpAnswer answer;
    qsizetype length = 0;
    const QList<QByteArray> lines = m_received.left(headEnd).split('\n');
    // "HTTP/1.1 200 OK" split on spaces gives "200" as field 1. A malformed line gives 0.
    answer.status = lines.value(0).split(' ').value(1).toInt();
    m_closeAfter = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // A line with no colon, or with nothing before it, is skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
        const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "etag")
            answer.etag = value;
        else if (name == "connection" && value.toLower() == "close")
            m_closeAfter = true;
    }
    // Example: with the head ending at offset 100 and Content-Length 20, the answer is complete at
    // 124 bytes. Until then the head is parsed again on each read.
    if (m_received.size() < headEnd + 4 + length)
        return;
    answer.body = m_received.mid(headEnd + 4, length);
    // Measured from send(), so the time includes reconnecting when the socket was closed.
    answer.nanoseconds = m_clock.nsecsElapsed();
    finish(std::move(answer));
}

void HttpConnection::fail()
{
    m_socket.abort();
    HttpAnswer answer;
    answer.nanoseconds = m_clock.nsecsElapsed();
    finish(std::move(answer));
}

void HttpConnection::finish(HttpAnswer answer)
{
    m_received.clear();
    // After "Connection: close" the socket is closed, so the next send() sees it unconnected and
    // reconnects.
    if (m_closeAfter)
        m_socket.disconnectFromHost();
    // The callback is moved out and m_done cleared before the call, so the callback can call
    // send() on this connection without its new callback being cleared.
    auto done = std::move(m_done);
    m_done = nullptr;
    done(std::move(answer));
}

} // namespace kelvory::load
