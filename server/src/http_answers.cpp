/*
 * Builds Qt HTTP responses for JSON, HTML and detail refusals. Polled lists carry an ETag made
 * from the body bytes, so a client that already has those exact bytes gets 304.
 */
#include "http_answers.h"

#include <QCryptographicHash>

namespace kelvory::server {

QHttpServerResponse jsonAnswer(const nlohmann::ordered_json &body, StatusCode status)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"), QByteArray::fromStdString(body.dump()), status);
}

QHttpServerResponse pollAnswer(const QHttpServerRequest &request, const nlohmann::ordered_json &body)
{
    return pollAnswer(request.value(QByteArrayLiteral("If-None-Match")), body);
}

QHttpServerResponse pollAnswer(const QByteArray &ifNoneMatch, const nlohmann::ordered_json &body)
{
    return pollAnswer(ifNoneMatch, QByteArray::fromStdString(body.dump()));
}

QHttpServerResponse pollAnswer(const QByteArray &ifNoneMatch, const QByteArray &bytes)
{
    // The tag is the first 32 hex characters of the body's SHA-256, in double quotes. Identical
    // bytes always give the same tag, so key order in the JSON matters.
    const QByteArray tag = '"' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32) + '"';
    // If-None-Match may list several tags separated by commas. Each tag is compared after
    // trimming, in both its plain form and its W/ weak form.
    for (const QByteArray &candidate : ifNoneMatch.split(',')) {
        const QByteArray trimmed = candidate.trimmed();
        if (trimmed == tag || trimmed == "W/" + tag) {
            // The 304 response repeats the ETag and carries no body.
            QHttpServerResponse unchanged(StatusCode::NotModified);
            unchanged.addHeader(QByteArrayLiteral("ETag"), tag);
            return unchanged;
        }
    }
    QHttpServerResponse answer(QByteArrayLiteral("application/json"), bytes);
    answer.addHeader(QByteArrayLiteral("ETag"), tag);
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
