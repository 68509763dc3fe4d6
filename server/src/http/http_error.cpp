/*
 * Builds the refusal a handler throws: a status and JSON body, plus headers gathered by chained
 * withHeader calls, all put into one response by toResponse.
 */
#include "http/http_error.h"

namespace kelvory::server {

HttpError::HttpError(StatusCode status, nlohmann::ordered_json body) : m_status(status), m_body(std::move(body)) { }

HttpError::HttpError(StatusCode status, const QString &detail) :
    HttpError(status, nlohmann::ordered_json { { "detail", detail.toStdString() } })
{
}

HttpError &HttpError::withHeader(const QByteArray &name, const QByteArray &value)
{
    m_headers.append({ name, value });
    return *this;
}

QHttpServerResponse HttpError::toResponse() const
{
    QHttpServerResponse response = jsonAnswer(m_body, m_status);
    // Headers are added after the JSON answer is built, in the order withHeader recorded them.
    for (const auto &[name, value] : m_headers)
        response.addHeader(name, value);
    return response;
}

} // namespace kelvory::server
