#pragma once

#include <QByteArray>

#include <string_view>

namespace kelvory::server {

// `body` compressed in the gzip format (RFC 1952), at the fastest level: large JSON answers shrink
// about twentyfold for a few milliseconds of work.
QByteArray gzipped(std::string_view body);

// Whether an Accept-Encoding header value admits gzip (and does not refuse it with q=0).
bool acceptsGzip(const QByteArray &acceptEncoding);

} // namespace kelvory::server
