#pragma once

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <nlohmann/json.hpp>

namespace kelvory::server {

using StatusCode = QHttpServerResponse::StatusCode;

// A JSON answer (application/json, UTF-8), keys in the order they were added.
QHttpServerResponse jsonAnswer(const nlohmann::ordered_json &body, StatusCode status = StatusCode::Ok);

// A JSON answer for a list that clients poll: it carries an ETag (a hash of the body), and a request
// whose If-None-Match names that ETag is answered 304 with no body.
QHttpServerResponse pollAnswer(const QHttpServerRequest &request, const nlohmann::ordered_json &body);
// The same with the request's If-None-Match value (for answers built away from the request).
QHttpServerResponse pollAnswer(const QByteArray &ifNoneMatch, const nlohmann::ordered_json &body);
// The same for a body that is already JSON text.
QHttpServerResponse pollAnswer(const QByteArray &ifNoneMatch, const QByteArray &jsonText);

// A refusal of the form {"detail": "..."}.
QHttpServerResponse detailAnswer(StatusCode status, const QString &detail);

// An HTML page in UTF-8.
QHttpServerResponse htmlAnswer(const QString &html, StatusCode status = StatusCode::Ok);

} // namespace kelvory::server
