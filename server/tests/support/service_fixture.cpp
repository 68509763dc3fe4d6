/*
 * Runs the real HTTP server inside the test process over a scratch database and gives tests two
 * ways to reach it, turning each reply into an Answer. sendRequest and send go through
 * QNetworkAccessManager, while sendFrom writes raw HTTP from a socket bound to a chosen source
 * address and parses the bytes itself with parseAnswer. Because the server shares the test's
 * thread, every wait spins the event loop with QSignalSpy::wait or QTest::qWaitFor instead of
 * blocking it. The constructor must finish, with a valid folder, an open database and a nonzero
 * port, before any request. addUser writes accounts straight through the library, while signIn
 * goes over HTTP, so tests can mix seeded rows with real sessions.
 */
#include "service_fixture.h"

#include "accounts/accounts.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <optional>
#include <stdexcept>

// The lookup is a case-insensitive linear scan in which the first match wins. An absent header
// gives an empty array, so a comparison with an expected value simply fails.
QByteArray Answer::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

namespace {

// The answer in `raw` once its status line, headers and Content-Length bytes of body are all there.
std::optional<Answer> parseAnswer(const QByteArray &raw)
{
    // Returns nothing until the blank line that ends the headers has arrived, so the caller keeps
    // reading and retries.
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    Answer answer;
    const QList<QByteArray> lines = raw.left(headerEnd).split('\n');
    // The status is the second space-separated word of the first line, so "HTTP/1.1 413 Payload
    // Too Large" gives 413. The "\r" left by splitting on '\n' only trails the last word.
    answer.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // A line with no colon, or one that starts with a colon, is skipped. Trimming removes the
        // "\r" left on each line.
        if (colon > 0)
            answer.headers.append({ lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed() });
    }
    // The body is everything after the four-byte blank-line separator.
    answer.body = raw.mid(headerEnd + 4);
    // With no Content-Length the header is empty and converts to 0, so any body counts as
    // complete. With "Content-Length: 5" and only 3 body bytes read, the answer is not ready yet.
    if (answer.body.size() < answer.header("Content-Length").toLongLong())
        return std::nullopt;
    return answer;
}

} // namespace

// m_scratch is built from m_dir.path() in the initializer list, which depends on m_dir being
// declared before m_scratch. The directory's validity is only checked afterwards.
ServiceFixture::ServiceFixture(kelvory::server::ServerOptions options) : m_scratch(m_dir.path())
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_db = kelvory::server::Database::open(m_scratch.address());
    m_server = std::make_unique<kelvory::server::Server>(*m_db, options);
    // Port 0 lets the system pick a free port. A returned 0 is treated as failure.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        throw std::runtime_error("the server did not listen");
}

Answer sendRequest(QNetworkAccessManager &network, quint16 port, const QByteArray &method, const QString &path,
    const QByteArray &body, const QString &token, const QByteArray &contentType)
{
    // The path is appended right after the port, so it must start with "/".
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    // The content type is set on every request, GET included.
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    // sendCustomRequest carries any verb, such as DELETE, together with a body.
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // isFinished is checked first because a reply that has already finished will not emit the
    // signal again, and the spy would otherwise time out.
    if (!reply->isFinished() && !finished.wait(20000))
        throw std::runtime_error("no answer");
    // A reply with no HTTP status, for example after a connection error, gives an invalid
    // attribute that converts to status 0.
    Answer answer { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
        reply->rawHeaderPairs() };
    // The reply belongs to the manager. deleteLater frees it on the next event-loop pass, after
    // its data has been copied out.
    reply->deleteLater();
    return answer;
}

Answer ServiceFixture::send(const QByteArray &method, const QString &path, const QByteArray &body, const QString &token,
    const QByteArray &contentType)
{
    return sendRequest(m_network, m_port, method, path, body, token, contentType);
}

Answer ServiceFixture::sendFrom(const QHostAddress &source, const QByteArray &method, const QString &path,
    const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    // The server runs on this thread: wait by spinning the event loop, never by blocking it.
    QTcpSocket socket;
    // Binding before connecting makes the server see this address as the peer.
    if (!socket.bind(source))
        throw std::runtime_error("cannot bind the source address");
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
        throw std::runtime_error("cannot connect");
    // Host and Content-Length are always written, even for an empty body. Caller headers follow
    // them, so a caller-supplied Content-Length would be sent twice.
    QByteArray request = method + ' ' + path.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        request += name + ": " + value + "\r\n";
    // The blank line ends the headers and the body follows it directly.
    socket.write(request + "\r\n" + body);

    QByteArray raw;
    std::optional<Answer> answer;
    // Each poll appends whatever has arrived and reparses the whole buffer. Because the connection
    // stays open, completeness is judged by Content-Length rather than by the socket closing.
    if (!QTest::qWaitFor([&] { return (answer = parseAnswer(raw += socket.readAll())).has_value(); }, 20000))
        throw std::runtime_error("no complete answer");
    return *answer;
}

qint64 ServiceFixture::addUser(const QString &email, const QString &username, const QString &name)
{
    // The fixed password matches signIn's default, so accounts made here can sign in without
    // naming it.
    return kelvory::server::createUser(*m_db, email, username, name, QStringLiteral("correct horse"));
}

QByteArray ServiceFixture::signInBody(const QString &login, const QString &password)
{
    // ordered_json keeps insertion order, so the dumped keys come out as login, password, app,
    // device.
    const nlohmann::ordered_json body { { "login", login.toStdString() }, { "password", password.toStdString() },
        { "app", "list" }, { "device", "Kelvory on windows" } };
    return QByteArray::fromStdString(body.dump());
}

QString ServiceFixture::signIn(const QString &login, const QString &password)
{
    const Answer answer = send("POST", QStringLiteral("/api/token/password/"), signInBody(login, password));
    // Any non-200 status becomes an empty string, which tests read as a refused sign-in.
    if (answer.status != 200)
        return {};
    // at() throws if a 200 answer has no "token" key.
    return QString::fromStdString(answer.json().at("token").get<std::string>());
}
