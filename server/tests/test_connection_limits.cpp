// What one connection may take of the service: head and body sizes, bodies that are never read,
// deadlines for slow or idle connections, and the cap on open connections.

#include "support/service_fixture.h"

#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using kelvory::server::ServerOptions;

namespace {

// A raw connection to the service, driven without blocking the server on this thread.
class RawClient
{
public:
    explicit RawClient(quint16 port, int connectMs = 5000)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        // A connection that does not come about is left unconnected; status() then gives 0.
        if (!QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::ConnectedState; }, connectMs))
            m_socket.abort();
    }

    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Waits until the service closes the connection (true) or `ms` pass; keeps what arrived.
    bool closedWithin(int ms)
    {
        const bool closed = QTest::qWaitFor(
            [&] {
                m_received += m_socket.readAll();
                return m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            ms);
        m_received += m_socket.readAll();
        return closed;
    }

    // Waits for a status line and gives its code (0 when none came).
    int status(int ms = 5000)
    {
        const bool ended = QTest::qWaitFor(
            [&] {
                m_received += m_socket.readAll();
                return m_received.contains("\r\n\r\n") || m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            ms);
        return ended ? m_received.split(' ').value(1).toInt() : 0;
    }

    void forget() { m_received.clear(); }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

QByteArray post(const QByteArray &path, qint64 length, const QByteArray &extraHeaders = {})
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(length) + "\r\n" + extraHeaders + "\r\n";
}

} // namespace

class ConnectionLimitsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServiceFixture> m_service;
    QByteArray m_auth;

private Q_SLOTS:
    void initTestCase()
    {
        ServerOptions options;
        options.attachmentLimit = 2 * 1024 * 1024;
        options.connections.headTimeout = std::chrono::milliseconds(600);
        options.connections.idleTimeout = std::chrono::milliseconds(1200);
        options.connections.maxConnections = 8;
        options.connections.evictionGrace = std::chrono::milliseconds(200);
        m_service = std::make_unique<ServiceFixture>(options);
        m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        m_auth = "Authorization: Bearer " + m_service->signIn(QStringLiteral("ann")).toLatin1() + "\r\n";
    }

    // Each of these is answered from its head alone, and the connection closed, while the client is
    // still sending: the body is never read into memory.
    void refusesBeforeReadingTheBody_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        const QByteArray auth = "Authorization: Bearer %TOKEN%\r\n";
        QTest::newRow("headers over 16 KB")
            << QByteArray("GET /api/todos/ HTTP/1.1\r\nX-Padding: " + QByteArray(17 * 1024, 'a') + "\r\n") << 431;
        QTest::newRow("JSON body over 1 MB") << post("/api/todos/", 2 * 1024 * 1024, auth) << 413;
        QTest::newRow("200 MB announced") << post("/api/todos/", 200 * 1024 * 1024, auth) << 413;
        QTest::newRow("upload over the attachment limit")
            << post("/api/todos/1/attachments/", 3 * 1024 * 1024, auth) << 413;
        QTest::newRow("no token") << post("/api/todos/", 1000) << 401;
        QTest::newRow("unknown token") << post("/api/todos/", 1000, "Authorization: Bearer not-a-token\r\n") << 401;
        QTest::newRow("unknown route") << post("/api/nothing-here/", 1000, auth) << 404;
        QTest::newRow("chunked body") << post("/api/todos/", 0, "Transfer-Encoding: chunked\r\n" + auth) << 411;
    }

    void refusesBeforeReadingTheBody()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        RawClient client(m_service->port());
        client.send(head.replace("Authorization: Bearer %TOKEN%\r\n", m_auth) + QByteArray(64 * 1024, ' '));
        QCOMPARE(client.status(), status);
        QVERIFY(client.closedWithin(3000));
    }

    void answersWithinTheLimits()
    {
        RawClient client(m_service->port());
        // Near the 1 MB limit; the unknown key is ignored.
        const QByteArray body = "{\"title\":\"Bread\",\"padding\":\"" + QByteArray(1000 * 1000, ' ') + "\"}";
        client.send(post("/api/todos/", body.size(), m_auth) + body);
        QCOMPARE(client.status(), 201);
        QVERIFY(client.isOpen());
    }

    // A head that does not finish in time and a kept-alive connection left idle are both closed; a
    // connection that keeps sending requests is not.
    void closesSlowAndIdleConnections()
    {
        RawClient slow(m_service->port());
        slow.send("GET /api/todos/ HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        RawClient silent(m_service->port());
        RawClient idle(m_service->port());
        idle.send("GET /api/health/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QCOMPARE(idle.status(), 200);
        RawClient busy(m_service->port());
        auto ask = [&busy] {
            busy.forget();
            busy.send("GET /api/health/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            return busy.status();
        };
        // Deadlines are checked once a second: after 2.4 s the head deadline (0.6 s) has passed.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(ask(), 200);
            QTest::qWait(300);
        }
        QVERIFY(slow.closedWithin(1000));
        QVERIFY(silent.closedWithin(1000));
        QVERIFY(busy.isOpen());
        QVERIFY(idle.closedWithin(3000));
    }

    // A request the HTTP parser refuses after the watch let it through is not left hanging.
    void closesWhatTheServerCannotParse()
    {
        RawClient client(m_service->port());
        client.send("GET /api/health/ HTTP/1.1x\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY(client.closedWithin(3000));
        RawClient next(m_service->port());
        next.send("GET /api/health/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QCOMPARE(next.status(), 200);
    }

    // At the cap, a newcomer closes the connection idle the longest that never had an answer (once
    // past its grace), and is answered; an older kept-alive connection that was served stays.
    void makesRoomAtTheCap()
    {
        RawClient kept(m_service->port());
        kept.send("GET /api/health/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QCOMPARE(kept.status(), 200);
        std::vector<std::unique_ptr<RawClient>> hostile;
        for (int i = 0; i < 12; ++i)
            hostile.push_back(std::make_unique<RawClient>(m_service->port()));
        QTest::qWait(300);
        RawClient client(m_service->port());
        client.send("GET /api/health/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QCOMPARE(client.status(), 200);
        QVERIFY(hostile.front()->closedWithin(1000));
        QVERIFY(kept.isOpen());
    }

    // 2,000 sockets from one address that reconnect whenever they are closed get no more than that
    // address's share of the connections: another address is still answered each time, while they
    // keep reconnecting. The sockets and the service share this thread, so how far the flood gets in
    // a second depends on the machine's load; the checks wait for conditions and count the flood's
    // reconnections instead, and the time limits only stop a broken service from hanging the test.
    void keepsRoomForOtherAddresses()
    {
        ServiceFixture service; // 1,000 connections, 100 per address
        const QHostAddress hostile(QStringLiteral("127.0.0.2"));
        const quint16 port = service.port();
        constexpr int hangMs = 60'000;
        int attempts = 0;
        bool flooding = true;
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        auto dial = [&](QTcpSocket *socket) {
            if (!flooding)
                return;
            ++attempts;
            socket->bind(hostile);
            socket->connectToHost(QHostAddress::LocalHost, port);
        };
        for (int i = 0; i < 2000; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket *socket = sockets.back().get();
            QObject::connect(socket, &QTcpSocket::stateChanged, socket, [&dial, socket](auto state) {
                if (state == QAbstractSocket::UnconnectedState)
                    QTimer::singleShot(0, socket, [&dial, socket] { dial(socket); });
            });
            dial(socket);
        }
        QVERIFY(QTest::qWaitFor([&] { return attempts >= 3000; }, hangMs));
        for (int i = 0; i < 5; ++i) {
            const int attemptsBefore = attempts;
            RawClient client(port, hangMs);
            client.send("GET /api/health/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QCOMPARE(client.status(hangMs), 200);
            QVERIFY2(attempts > attemptsBefore, "the flood paused while the other address was served");
        }
        // Once the reconnecting stops and the service has caught up, the address holds its share.
        flooding = false;
        const auto held = [&sockets] {
            return std::count_if(sockets.cbegin(), sockets.cend(),
                [](const auto &socket) { return socket->state() == QAbstractSocket::ConnectedState; });
        };
        QVERIFY(QTest::qWaitFor([&] { return held() <= 100; }, hangMs));
        QVERIFY(held() > 0);
    }
};

QTEST_GUILESS_MAIN(ConnectionLimitsTest)
#include "test_connection_limits.moc"
