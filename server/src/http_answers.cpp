#include "http_answers.h"

namespace kelvory::server {

QHttpServerResponse jsonAnswer(const nlohmann::ordered_json &body, StatusCode status)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json"), QByteArray::fromStdString(body.dump()), status);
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
