#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace {

constexpr int handOverTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

QString SingleInstance::defaultName()
{
    // One name per person: the socket lives in the shared temporary folder on some systems.
    const QByteArray home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toUtf8();
    return QStringLiteral("kelvory-") + QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::claim(const QString &message)
{
    // Ask first: listening with access options replaces an existing socket file instead of
    // failing on it, so a running instance would not be noticed.
    if (handOver(message))
        return false;
    // Nobody answers: any socket file was left behind by a run that crashed. Should listening
    // still fail, this run goes on alone rather than not at all.
    QLocalServer::removeServer(m_name);
    m_server.listen(m_name);
    return true;
}

bool SingleInstance::handOver(const QString &message)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    const QByteArray line = message.toUtf8().left(messageLimit - 1) + '\n';
    if (socket.write(line) != line.size())
        return false;
    // waitForBytesWritten is false once nothing is left to write, so ask what is left instead.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(handOverTimeoutMs)) { }
    const bool sent = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() >= messageLimit)
                    socket->abort();
                return;
            }
            const QString message = QString::fromUtf8(socket->readLine(messageLimit)).trimmed();
            socket->disconnectFromServer();
            Q_EMIT messageReceived(message);
        });
    }
}
