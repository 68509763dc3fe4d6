#include "http/http_answers.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace kelvory::server {

namespace {

// Smaller bodies go as they are: compressing them saves less than it costs.
constexpr std::size_t minCompressedBytes = 4096;

// The first 128 bits of the body's SHA-256, through OpenSSL, which computes it with the processor's
// SHA instructions where there are any: on a list of megabytes about twice as fast as BLAKE2b.
QByteArray etagHash(std::string_view bytes)
{
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), hash, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    return QByteArray(reinterpret_cast<const char *>(hash), 16);
}

} // namespace

QHttpServerResponse jsonAnswer(const nlohmann::ordered_json &body, StatusCode status)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"), QByteArray::fromStdString(body.dump()), status);
}

PollRequest PollRequest::of(const QHttpServerRequest &request)
{
    return { request.value(QByteArrayLiteral("If-None-Match")),
        chosenEncoding(request.value(QByteArrayLiteral("Accept-Encoding"))) };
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
    const QByteArray tag = '"' + etagHash(bytes).toHex() + '"';
    const bool compress = request.encoding != BodyEncoding::Identity && bytes.size() >= minCompressedBytes;
    for (const QByteArray &candidate : request.ifNoneMatch.split(',')) {
        const QByteArray trimmed = candidate.trimmed();
        if (trimmed == tag || trimmed == "W/" + tag) {
            // Unchanged: nothing is compressed; the tag is named as a full answer would name it.
            QHttpServerResponse unchanged(StatusCode::NotModified);
            unchanged.addHeader(QByteArrayLiteral("ETag"), compress ? "W/" + tag : tag);
            return unchanged;
        }
    }
    const QByteArray compressed = compress ? encodedBody(bytes, request.encoding) : QByteArray();
    const QByteArray sentTag = compressed.isEmpty() ? tag : "W/" + tag;
    QHttpServerResponse answer(QByteArrayLiteral("application/json"),
        compressed.isEmpty() ? QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) : compressed);
    answer.addHeader(QByteArrayLiteral("ETag"), sentTag);
    answer.addHeader(QByteArrayLiteral("Vary"), QByteArrayLiteral("Accept-Encoding"));
    if (!compressed.isEmpty())
        answer.addHeader(QByteArrayLiteral("Content-Encoding"), encodingName(request.encoding));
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
