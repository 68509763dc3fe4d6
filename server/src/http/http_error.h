#pragma once

#include "http/http_answers.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <exception>

namespace kelvory::server {

// A refusal thrown by a handler; the router turns it into the answer.
class HttpError : public std::exception
{
public:
    HttpError(StatusCode status, nlohmann::ordered_json body);
    // {"detail": "..."} with the given status.
    HttpError(StatusCode status, const QString &detail);

    HttpError &withHeader(const QByteArray &name, const QByteArray &value);
    StatusCode status() const { return m_status; }
    QHttpServerResponse toResponse() const;
    const char *what() const noexcept override { return "refused request"; }

private:
    StatusCode m_status;
    nlohmann::ordered_json m_body;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

} // namespace kelvory::server
