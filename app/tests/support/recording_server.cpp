/*
 * Serves canned HTTP/1.1 answers on loopback for tests. accept() tracks each socket, readFrom()
 * buffers its bytes and cuts whole requests out with takeRequest(), records them, picks a Response
 * by method and exact path in answerFor(), then writes it at once or keeps it while holding.
 * Routes hold queues of answers: every answer but the last is used once, the last repeats.
 * Unmatched requests get the default answer. Request::parts() splits multipart bodies into their
 * parts.
 */
#include "recording_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

const QByteArray headerEnd = QByteArrayLiteral("\r\n\r\n");

// Names are trimmed and lowercased, and repeats are joined: "Accept: a" and "accept: b" give
// "accept" → "a, b". Lines without a colon, or starting with one, are skipped; trimming also drops
// the "\r" left by splitting on "\n".
QMap<QByteArray, QByteArray> parseHeaders(const QList<QByteArray> &lines)
{
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        headers[name] = headers.contains(name) ? headers[name] + ", " + value : value;
    }
    return headers;
}

// Statuses not listed get the generic phrase; clients act on the number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}

QByteArray boundaryOf(const QByteArray &contentType)
{
    for (const QByteArray &field : contentType.split(';')) {
        const QByteArray trimmed = field.trimmed();
        if (!trimmed.toLower().startsWith("boundary="))
            continue;
        // Nine is the length of "boundary="; surrounding quotes are dropped, so boundary="abc"
        // gives abc.
        QByteArray boundary = trimmed.mid(9);
        if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        return boundary;
    }
    return {};
}

} // namespace

QList<RecordingServer::Part> RecordingServer::Request::parts() const
{
    const QByteArray contentType = headers.value("content-type");
    if (!contentType.toLower().startsWith("multipart/"))
        return {};
    // With boundary abc, each part lies between a "--abc" line and the "\r\n--abc" that follows
    // it, and "--abc--" ends the body.
    const QByteArray delimiter = "--" + boundaryOf(contentType);
    QList<Part> found;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        // Two dashes right after the delimiter mark the closing one.
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        // Skipping two bytes passes the line break after the delimiter; the chunk stops before the
        // line break of the next one.
        const QByteArray chunk = body.mid(start + 2, next - start - 2); // after the line break
        const qsizetype split = chunk.indexOf(headerEnd);
        Part part;
        // A chunk with no blank line has no headers and is all body.
        part.headers = parseHeaders(chunk.left(split < 0 ? 0 : split).split('\n'));
        part.body = split < 0 ? chunk : chunk.mid(split + headerEnd.size());
        found.append(part);
        // Two bytes past the line break lands on the next delimiter itself.
        at = next + 2;
    }
    return found;
}

RecordingServer::RecordingServer(QObject *parent, quint16 preferredPort) :
    QObject(parent), m_server(new QTcpServer(this))
{
    m_default.status = 404;
    m_default.body = R"({"detail":"Not found."})";
    connect(m_server, &QTcpServer::newConnection, this, &RecordingServer::accept);
    // When no port is preferred or the preferred one cannot be had, any free port is taken; base()
    // reports whichever is bound.
    if (preferredPort == 0 || !m_server->listen(QHostAddress::LocalHost, preferredPort))
        m_server->listen(QHostAddress::LocalHost, 0);
}

RecordingServer::~RecordingServer()
{
    // Aborting drops open connections at once instead of waiting for a graceful close.
    for (QTcpSocket *socket : m_connections.keys())
        socket->abort();
}

QString RecordingServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

quint16 RecordingServer::port() const
{
    return m_server->serverPort();
}

void RecordingServer::on(const QByteArray &method, const QString &path, Response response)
{
    m_routes[{ method, path }].append(std::move(response));
}

void RecordingServer::clearRoutes()
{
    m_routes.clear();
}

void RecordingServer::setDefault(Response response)
{
    m_default = std::move(response);
}

void RecordingServer::hold()
{
    m_holding = true;
}

void RecordingServer::release()
{
    m_holding = false;
    // The held list is emptied before writing, and answers go out in the order they arrived;
    // entries whose socket is null are skipped.
    const QList<Pending> held = std::exchange(m_held, {});
    for (const Pending &pending : held) {
        if (pending.socket)
            write(pending.socket, pending.response);
    }
}

void RecordingServer::releaseNewest(qsizetype count)
{
    // Releases the last `count` held answers, oldest of them first, and keeps the older ones held;
    // `count` must lie between 0 and the number held.
    const QList<Pending> newest = m_held.sliced(m_held.size() - count);
    m_held.resize(m_held.size() - count);
    for (const Pending &pending : newest) {
        if (pending.socket)
            write(pending.socket, pending.response);
    }
}

void RecordingServer::accept()
{
    // One signal may stand for several queued connections, so all of them are drained.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            // The socket emits this signal, so it is deleted later rather than inside its own
            // emission.
            socket->deleteLater();
        });
    }
}

void RecordingServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_connections[socket].buffer;
    buffer.append(socket->readAll());
    // One read may complete several pipelined requests, or none.
    while (const std::optional<Request> request = takeRequest(buffer)) {
        m_requests.append(*request);
        const Response response = answerFor(*request);
        // Sent after the request is recorded and before its answer goes out, with the new total.
        Q_EMIT requestReceived(int(m_requests.size()));
        // Such a request is recorded but its socket gets no reply at all.
        if (response.neverAnswer)
            continue;
        if (m_holding)
            m_held.append({ socket, response });
        else
            write(socket, response);
    }
}

std::optional<RecordingServer::Request> RecordingServer::takeRequest(QByteArray &buffer)
{
    // Until the blank line after the headers arrives, nothing is taken and the buffer stays as it
    // is.
    const qsizetype end = buffer.indexOf(headerEnd);
    if (end < 0)
        return std::nullopt;
    QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.path = QString::fromUtf8(requestLine.value(1));
    request.headers = parseHeaders(lines);
    // Without Content-Length the body is taken as empty.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    const qsizetype bodyStart = end + headerEnd.size();
    // Part of the body is still to come; the buffer waits for the next read.
    if (buffer.size() < bodyStart + length)
        return std::nullopt;
    request.body = buffer.mid(bodyStart, length);
    // Consumed bytes are removed so the next request starts at the front.
    buffer.remove(0, bodyStart + length);
    return request;
}

RecordingServer::Response RecordingServer::answerFor(const Request &request)
{
    const auto route = m_routes.find({ request.method, request.path });
    if (route == m_routes.end())
        return m_default;
    // With answers 500 then 200 queued, the first call gets 500 and every later one 200.
    return route->size() > 1 ? route->takeFirst() : route->constFirst();
}

void RecordingServer::write(QTcpSocket *socket, const Response &response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // No body, and so no length, may follow a 204 or 304.
    if (response.status != 204 && response.status != 304)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    // The blank line ends the header block; the body follows it directly.
    socket->write(head + "\r\n" + response.body);
}
