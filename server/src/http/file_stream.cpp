#include "http/file_stream.h"

#include "http/http_answers.h"

#include <QFile>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace kelvory::server {

namespace {

constexpr qint64 chunkSize = 64 * 1024;
// Bytes queued on the socket before the next chunk is read.
constexpr qint64 queuedLimit = 4 * chunkSize;

// Lives until the file has gone out or the connection is gone. Not a child of the socket: the
// responder it holds keeps the server from deleting the socket until the pump is gone.
class FilePump : public QObject
{
public:
    FilePump(std::unique_ptr<QFile> file, QHttpServerResponder &&responder) :
        m_file(std::move(file)), m_responder(std::move(responder))
    {
        QTcpSocket *socket = m_responder.socket();
        connect(socket, &QTcpSocket::bytesWritten, this, &FilePump::pump);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

    void pump()
    {
        QTcpSocket *socket = m_responder.socket();
        while (!m_file->atEnd() && socket->bytesToWrite() < queuedLimit) {
            const QByteArray chunk = m_file->read(chunkSize);
            if (chunk.isEmpty())
                break;
            m_responder.writeBody(chunk);
        }
        if (m_file->atEnd() || m_file->error() != QFileDevice::NoError) {
            disconnect(socket, nullptr, this, nullptr);
            deleteLater();
        }
    }

private:
    std::unique_ptr<QFile> m_file;
    QHttpServerResponder m_responder;
};

} // namespace

int streamFile(const FileAnswer &answer, QHttpServerResponder &&responder)
{
    auto file = std::make_unique<QFile>(answer.path);
    if (!file->open(QIODevice::ReadOnly)) {
        detailAnswer(StatusCode::NotFound, QStringLiteral("The file is no longer stored.")).write(std::move(responder));
        return 404;
    }
    responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
    responder.writeHeader("Content-Type", answer.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(file->size()));
    for (const auto &[name, value] : answer.headers)
        responder.writeHeader(name, value);
    if (file->size() == 0) {
        responder.writeBody(QByteArray());
        return 200;
    }
    auto *pump = new FilePump(std::move(file), std::move(responder));
    pump->pump();
    return 200;
}

} // namespace kelvory::server
