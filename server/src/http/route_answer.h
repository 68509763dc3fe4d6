#pragma once

#include <QByteArray>
#include <QHttpServerResponse>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

class QHttpServerResponder;
class QObject;

namespace kelvory::server {

// Hands the finished answer of a deferred route back to be written.
using AnswerSink = std::function<void(QHttpServerResponse)>;

// A stored file sent in chunks as the connection takes them, never read whole into memory.
struct FileAnswer
{
    QString path;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// What a route handler gives back: an answer at once, one that is finished later (work done in a
// worker pool, say) and handed to the sink on the server's thread, or a file to stream.
class RouteAnswer
{
public:
    using Deferred = std::function<void(AnswerSink)>;

    RouteAnswer(QHttpServerResponse response) : m_answer(std::make_shared<QHttpServerResponse>(std::move(response))) { }
    RouteAnswer(FileAnswer file) : m_answer(std::move(file)) { }
    static RouteAnswer later(Deferred start)
    {
        RouteAnswer answer(QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent));
        answer.m_answer = std::move(start);
        return answer;
    }

    // Writes the answer to `responder`, now or once it is ready, then calls `written` with its status.
    void write(QHttpServerResponder &&responder, std::function<void(int status)> written) const;

private:
    std::variant<std::shared_ptr<QHttpServerResponse>, Deferred, FileAnswer> m_answer;
};

} // namespace kelvory::server
