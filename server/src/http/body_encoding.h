#pragma once

#include <QByteArray>

#include <string_view>

namespace kelvory::server {

// How a large answer travels: compressed in a coding the client takes, or as it is.
enum class BodyEncoding { Identity, Zstd, Gzip };

// The encoding for a client with this Accept-Encoding header value: of zstd and gzip (or x-gzip), the
// one with the higher q-value, zstd on a tie (it compresses a list about twice as small and twice as
// fast, and unpacks several times faster); a coding given q=0 is refused. Identity when it takes
// neither.
BodyEncoding chosenEncoding(const QByteArray &acceptEncoding);

// `body` compressed in `encoding` (Zstd or Gzip) at the fastest level, which already shrinks list
// answers twenty- to fortyfold; empty when compressing fails, and when a body of 10 MiB or more
// would shrink so far that Qt's client refuses to unpack it (more than 30-fold with gzip, 75-fold
// with zstd), so that it goes uncompressed.
QByteArray encodedBody(std::string_view body, BodyEncoding encoding);

// The Content-Encoding header value of a compressing `encoding`.
QByteArray encodingName(BodyEncoding encoding);

} // namespace kelvory::server
