#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace kelvory::server {

// The request line and headers of one HTTP/1.1 request, read before the server parses it, so that
// a request can be refused before its body is read.
struct RequestHead
{
    QByteArray method;
    // The path of the request target, percent-decoding left as sent.
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The value of the first header called `name` (any case), or nothing.
    std::optional<QByteArray> header(const QByteArray &name) const;
};

// Reads a head (the bytes up to, not including, the blank line that ends it). Nothing when the
// request line is not "METHOD TARGET HTTP/x.y" or a header line has no name.
std::optional<RequestHead> parseRequestHead(const QByteArray &bytes);

// The length of the body a head announces: 0 without Content-Length, nothing when Content-Length is
// malformed, repeated with different values, or Transfer-Encoding is sent (bodies must have a length).
std::optional<qint64> announcedBodyLength(const RequestHead &head);

} // namespace kelvory::server
