#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpSocket>

#include <functional>

namespace kelvory::load {

// One answer as the load tool sees it: its status (0 when the connection failed), the headers it
// needs, the body, and how long it took from sending to its last byte.
struct HttpAnswer
{
    int status = 0;
    QByteArray etag;
    QByteArray body;
    qint64 nanoseconds = 0;
};

// One keep-alive HTTP/1.1 connection that carries one request at a time and reconnects after the
// server closed it. Answers must carry Content-Length, as the service's do.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    HttpConnection(QHostAddress address, quint16 port, QObject *parent = nullptr);

    using Headers = QList<QPair<QByteArray, QByteArray>>;
    void send(const QByteArray &method, const QByteArray &path, const Headers &headers, const QByteArray &body,
        std::function<void(HttpAnswer)> done);

private:
    void readAnswer();
    void fail();
    void finish(HttpAnswer answer);

    QHostAddress m_address;
    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_request;
    QByteArray m_received;
    QElapsedTimer m_clock;
    std::function<void(HttpAnswer)> m_done;
    bool m_closeAfter = false;
};

} // namespace kelvory::load
