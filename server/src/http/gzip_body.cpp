/*
 * Compresses answer bodies into gzip through libdeflate, and reads an Accept-Encoding value to
 * decide whether the client takes gzip.
 */
#include "http/gzip_body.h"

#include <QList>

#include <libdeflate.h>
#include <memory>

namespace kelvory::server {

QByteArray gzipped(std::string_view body)
{
    // Level 1: the list answers are regular text, and this level already shrinks them about
    // twentyfold.
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(1), &libdeflate_free_compressor);
    // An empty array stands for failure, here when no compressor could be allocated.
    if (!compressor)
        return {};
    const auto size = static_cast<std::size_t>(body.size());
    // Sized to libdeflate's worst-case bound for this input, then cut down to the bytes actually
    // written.
    QByteArray out(static_cast<qsizetype>(libdeflate_gzip_compress_bound(compressor.get(), size)), Qt::Uninitialized);
    const std::size_t written = libdeflate_gzip_compress(
        compressor.get(), body.data(), size, out.data(), static_cast<std::size_t>(out.size()));
    // Zero written means compression failed, and that is reported as an empty result.
    if (written == 0)
        return {};
    out.truncate(static_cast<qsizetype>(written));
    return out;
}

bool acceptsGzip(const QByteArray &acceptEncoding)
{
    // Only the first gzip or x-gzip item decides. For example, "br, gzip;q=0" gives false, while
    // "gzip;q=0.5" gives true.
    for (const QByteArray &item : acceptEncoding.split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray coding = parts.first().trimmed().toLower();
        if (coding != "gzip" && coding != "x-gzip")
            continue;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray parameter = parts.at(i).trimmed().toLower();
            if (parameter.startsWith("q=") && parameter.mid(2).toDouble() == 0.0)
                return false;
        }
        return true;
    }
    // No gzip item at all, a lone "*" included, gives false.
    return false;
}

} // namespace kelvory::server
