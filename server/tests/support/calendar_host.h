/*
 * Runs a test HTTP server on loopback at a port the system picks; every request to /calendar.ics
 * is counted and answered with the body and status last set by serve().
 */
#pragma once

#include <QHttpServer>
#include <QHttpServerResponse>

#include <stdexcept>

// A web server on 127.0.0.1 (a free port) that answers /calendar.ics with whatever the test sets.
class CalendarHost
{
public:
    CalendarHost()
    {
        m_server.route(QStringLiteral("/calendar.ics"), [this] {
            // Counts every request, whatever the status served.
            ++m_requests;
            return QHttpServerResponse(QByteArrayLiteral("text/calendar"), m_body, m_status);
        });
        // Port 0 lets the system choose; listen() returns the chosen port, or 0 on failure.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        if (m_port == 0)
            throw std::runtime_error("the calendar host did not listen");
    }

    void serve(const QByteArray &body, QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
    {
        // Takes effect for the next request; earlier answers are unaffected.
        m_body = body;
        m_status = status;
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/calendar.ics").arg(m_port); }
    int requests() const { return m_requests; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QByteArray m_body;
    QHttpServerResponse::StatusCode m_status = QHttpServerResponse::StatusCode::Ok;
    int m_requests = 0;
};
