#include "http/http_answers.h"

#include "http/gzip_body.h"

#include <sodium.h>

namespace kelvory::server {

namespace {

// Smaller bodies go as they are: compressing them saves less than it costs.
constexpr std::size_t minGzipBytes = 4096;

} // namespace

QHttpServerResponse jsonAnswer(const nlohmann::ordered_json &body, StatusCode status)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"), QByteArray::fromStdString(body.dump()), status);
}

PollRequest PollRequest::of(const QHttpServerRequest &request)
{
    return { request.value(QByteArrayLiteral("If-None-Match")),
        acceptsGzip(request.value(QByteArrayLiteral("Accept-Encoding"))) };
}

QHttpServerResponse pollAnswer(const QHttpServerRequest &request, const nlohmann::ordered_json &body)
{
    return pollAnswer(PollRequest::of(request), body);
}

QHttpServerResponse pollAnswer(const PollRequest &request, const nlohmann::ordered_json &body)
{
    return pollAnswer(request, std::string_view(body.dump()));
}

QHttpServerResponse pollAnswer(const PollRequest &request, std::string_view bytes)
{
    // BLAKE2b: several times faster than SHA-256 on a list of megabytes, and as good a validator.
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(bytes.data()),
        static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    const QByteArray tag = '"' + QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex() + '"';
    const bool compress = request.gzip && bytes.size() >= minGzipBytes;
    for (const QByteArray &candidate : request.ifNoneMatch.split(',')) {
        const QByteArray trimmed = candidate.trimmed();
        if (trimmed == tag || trimmed == "W/" + tag) {
            // Unchanged: nothing is compressed; the tag is named as a full answer would name it.
            QHttpServerResponse unchanged(StatusCode::NotModified);
            unchanged.addHeader(QByteArrayLiteral("ETag"), compress ? "W/" + tag : tag);
            return unchanged;
        }
    }
    const QByteArray compressed = compress ? gzipped(bytes) : QByteArray();
    const QByteArray sentTag = compressed.isEmpty() ? tag : "W/" + tag;
    QHttpServerResponse answer(QByteArrayLiteral("application/json"),
        compressed.isEmpty() ? QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) : compressed);
    answer.addHeader(QByteArrayLiteral("ETag"), sentTag);
    answer.addHeader(QByteArrayLiteral("Vary"), QByteArrayLiteral("Accept-Encoding"));
    if (!compressed.isEmpty())
        answer.addHeader(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip"));
    return answer;
}

QHttpServerResponse detailAnswer(StatusCode status, const QString &detail)
{
    return jsonAnswer({ { "detail", detail.toStdString() } }, status);
}

QHttpServerResponse htmlAnswer(const QString &html, StatusCode status)
{
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), html.toUtf8(), status);
}

} // namespace kelvory::server
