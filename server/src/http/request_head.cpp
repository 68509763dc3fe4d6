/*
 * Parses the raw head of an HTTP request into its method, path and headers, and works out the body
 * length it announces, so a request can be judged before its body is read. parseRequestHead fills
 * a RequestHead; header and announcedBodyLength then read its header list.
 */
#include "http/request_head.h"

#include <QUrl>

namespace kelvory::server {

std::optional<QByteArray> RequestHead::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

std::optional<RequestHead> parseRequestHead(const QByteArray &bytes)
{
    // Splitting on '\n' and then trimming each line also drops the '\r' of CRLF line endings.
    const QList<QByteArray> lines = bytes.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine.at(0).isEmpty() || !requestLine.at(2).startsWith("HTTP/"))
        return std::nullopt;
    RequestHead head;
    head.method = requestLine.at(0);
    const QByteArray &target = requestLine.at(1);
    const qsizetype query = target.indexOf('?');
    head.path = target.startsWith('/') ? (query < 0 ? target : target.left(query))
                                       : QUrl::fromEncoded(target).path(QUrl::FullyEncoded).toUtf8();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // A colon at position 0, or no colon at all, means the line has no header name.
        if (colon <= 0)
            return std::nullopt;
        head.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    return head;
}

std::optional<qint64> announcedBodyLength(const RequestHead &head)
{
    std::optional<qint64> length;
    for (const auto &[key, value] : head.headers) {
        // Any Transfer-Encoding header refuses the head outright, even when a valid Content-Length
        // is also present.
        if (key.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        bool isNumber = false;
        const qint64 number = value.toLongLong(&isNumber);
        // Repeated headers with equal values pass: "5" and "5" give 5, while "5" and "6" give
        // nothing.
        if (!isNumber || number < 0 || (length && *length != number))
            return std::nullopt;
        length = number;
    }
    return length.value_or(0);
}

} // namespace kelvory::server
