#include "http/body_encoding.h"

#include <QList>

#include <libdeflate.h>
#include <memory>
#include <zstd.h>

namespace kelvory::server {

namespace {

// Qt's network access, which the client uses, refuses a body that unpacks to 10 MiB or more at a
// ratio above 40 (gzip) or 100 (zstd) as a suspected decompression bomb, and the list fails to load.
// Such bodies (tens of thousands of near-identical tasks) go uncompressed instead, with a margin for
// a ratio that varies along the body (the client checks it while unpacking).
constexpr std::size_t checkedFromBytes = std::size_t { 10 } << 20;

bool unpacksWithinLimits(std::size_t plainBytes, qsizetype packedBytes, BodyEncoding encoding)
{
    if (plainBytes < checkedFromBytes)
        return true;
    const double limit = encoding == BodyEncoding::Zstd ? 100 : 40;
    return static_cast<double>(plainBytes) <= 0.75 * limit * static_cast<double>(packedBytes);
}

QByteArray gzipped(std::string_view body)
{
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(1), &libdeflate_free_compressor);
    if (!compressor)
        return {};
    QByteArray out(
        static_cast<qsizetype>(libdeflate_gzip_compress_bound(compressor.get(), body.size())), Qt::Uninitialized);
    const std::size_t written = libdeflate_gzip_compress(
        compressor.get(), body.data(), body.size(), out.data(), static_cast<std::size_t>(out.size()));
    if (written == 0)
        return {};
    out.truncate(static_cast<qsizetype>(written));
    return out;
}

QByteArray zstdCompressed(std::string_view body)
{
    // Each thread keeps its context: its tables are reused instead of allocated afresh per answer.
    thread_local const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    if (!context)
        return {};
    QByteArray out(static_cast<qsizetype>(ZSTD_compressBound(body.size())), Qt::Uninitialized);
    const std::size_t written = ZSTD_compressCCtx(
        context.get(), out.data(), static_cast<std::size_t>(out.size()), body.data(), body.size(), 1);
    if (ZSTD_isError(written))
        return {};
    out.truncate(static_cast<qsizetype>(written));
    return out;
}

} // namespace

BodyEncoding chosenEncoding(const QByteArray &acceptEncoding)
{
    double zstd = 0;
    double gzip = 0;
    for (const QByteArray &item : acceptEncoding.split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray coding = parts.first().trimmed().toLower();
        double quality = 1;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray parameter = parts.at(i).trimmed().toLower();
            if (parameter.startsWith("q="))
                quality = parameter.mid(2).toDouble();
        }
        if (coding == "zstd")
            zstd = quality;
        else if (coding == "gzip" || coding == "x-gzip")
            gzip = quality;
    }
    if (zstd > 0 && zstd >= gzip)
        return BodyEncoding::Zstd;
    return gzip > 0 ? BodyEncoding::Gzip : BodyEncoding::Identity;
}

QByteArray encodedBody(std::string_view body, BodyEncoding encoding)
{
    QByteArray packed;
    switch (encoding) {
    case BodyEncoding::Zstd:
        packed = zstdCompressed(body);
        break;
    case BodyEncoding::Gzip:
        packed = gzipped(body);
        break;
    case BodyEncoding::Identity:
        break;
    }
    if (!unpacksWithinLimits(body.size(), packed.size(), encoding))
        return {};
    return packed;
}

QByteArray encodingName(BodyEncoding encoding)
{
    return encoding == BodyEncoding::Zstd ? QByteArrayLiteral("zstd") : QByteArrayLiteral("gzip");
}

} // namespace kelvory::server
