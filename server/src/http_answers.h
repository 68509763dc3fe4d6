#pragma once

#include <QHttpServerResponse>
#include <QString>

#include <nlohmann/json.hpp>

namespace kelvory::server {

using StatusCode = QHttpServerResponse::StatusCode;

// A JSON answer (application/json, UTF-8), keys in the order they were added.
QHttpServerResponse jsonAnswer(const nlohmann::ordered_json &body, StatusCode status = StatusCode::Ok);

// A refusal of the form {"detail": "..."}.
QHttpServerResponse detailAnswer(StatusCode status, const QString &detail);

// An HTML page in UTF-8.
QHttpServerResponse htmlAnswer(const QString &html, StatusCode status = StatusCode::Ok);

} // namespace kelvory::server
