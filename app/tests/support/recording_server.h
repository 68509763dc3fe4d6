#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <optional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for wire tests. It answers every request with a canned
// response (so a test controls every byte: status, content type, body, extra headers), records
// what came in, and can hold answers back or never answer at all. Connections are kept alive.
class RecordingServer : public QObject
{
    Q_OBJECT

public:
    struct Part
    {
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };

    struct Request
    {
        QByteArray method;
        QString path; // as sent, with the query
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;

        // The parts of a multipart body (boundary taken from the content type); empty when the
        // body is not multipart.
        QList<Part> parts() const;
    };

    struct Response
    {
        Response(int status = 200, QByteArray body = {}, QByteArray contentType = "application/json",
            QList<QPair<QByteArray, QByteArray>> headers = {}) :
            status(status), body(std::move(body)), contentType(std::move(contentType)), headers(std::move(headers))
        {
        }
        // An answer that never comes: the request is recorded and the connection left open.
        static Response never()
        {
            Response response;
            response.neverAnswer = true;
            return response;
        }

        int status;
        QByteArray body;
        QByteArray contentType; // empty: no Content-Type header
        QList<QPair<QByteArray, QByteArray>> headers;
        bool neverAnswer = false;
    };

    // Listens at once on 127.0.0.1, on the preferred port when it is free, else on any free port.
    explicit RecordingServer(QObject *parent = nullptr, quint16 preferredPort = 0);
    ~RecordingServer() override;

    QString base() const; // "http://127.0.0.1:<port>"
    quint16 port() const;

    // Canned answer for an exact method and path (query included). Several answers queued for
    // one route are served in order; the last one repeats.
    void on(const QByteArray &method, const QString &path, Response response);
    // Forgets every canned answer.
    void clearRoutes();
    // The answer for anything not routed; by default 404 {"detail":"Not found."}.
    void setDefault(Response response);

    // While held, requests are recorded but their answers wait until release().
    void hold();
    void release();
    // Sends the answers of the newest `count` held requests and keeps holding the others.
    void releaseNewest(qsizetype count);

    QList<Request> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(int count);

private:
    struct Connection
    {
        QByteArray buffer;
    };
    struct Pending
    {
        QPointer<QTcpSocket> socket;
        Response response;
    };

    void accept();
    void readFrom(QTcpSocket *socket);
    // Takes one complete request off the front of buffer, if there is one.
    static std::optional<Request> takeRequest(QByteArray &buffer);
    Response answerFor(const Request &request);
    static void write(QTcpSocket *socket, const Response &response);

    QTcpServer *m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QMap<QPair<QByteArray, QString>, QList<Response>> m_routes;
    Response m_default;
    QList<Request> m_requests;
    QList<Pending> m_held;
    bool m_holding = false;
};
