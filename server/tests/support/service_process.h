#pragma once

#include "service_fixture.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// The kelvory-server program serving on 127.0.0.1 (a free port), and requests to it. Starting is
// not waited for, so several can start together; waitUntilServing() waits for the address it prints.
class ServiceProcess
{
public:
    explicit ServiceProcess(const QStringList &databaseOptions)
    {
        m_process.start(QStringLiteral(KELVORY_SERVER_BINARY),
            QStringList { QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") }
                + databaseOptions);
    }

    ~ServiceProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    // Whether it printed its address before it stopped or a minute passed; what it wrote to its
    // error output otherwise.
    bool waitUntilServing()
    {
        static const QRegularExpression serving(QStringLiteral("serving http://127\\.0\\.0\\.1:(\\d+)/"));
        const bool ended = QTest::qWaitFor(
            [&] {
                m_printed += m_process.readAllStandardOutput();
                m_port = serving.match(QString::fromUtf8(m_printed)).captured(1).toUShort();
                return m_port != 0 || m_process.state() == QProcess::NotRunning;
            },
            60000);
        return ended && m_port != 0;
    }
    QByteArray errors() { return m_process.readAllStandardError(); }
    bool running() const { return m_process.state() == QProcess::Running; }

    // Sends a request; `token` adds "Authorization: Bearer <token>".
    Answer send(const QByteArray &method, const QString &path, const QByteArray &body = {}, const QString &token = {})
    {
        return sendRequest(m_network, m_port, method, path, body, token, QByteArrayLiteral("application/json"));
    }

private:
    QProcess m_process;
    QByteArray m_printed;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
};
