#pragma once

#include "http/body_encoding.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <nlohmann/json.hpp>

#include <string_view>

namespace kelvory::server {

using StatusCode = QHttpServerResponse::StatusCode;

// A JSON answer (application/json, UTF-8), keys in the order they were added.
QHttpServerResponse jsonAnswer(const nlohmann::ordered_json &body, StatusCode status = StatusCode::Ok);

// What a request for a polled list says about the answers it takes: the ETag it holds
// (If-None-Match) and the compression it takes (Accept-Encoding). Read on the server's thread, so the
// answer can be built elsewhere.
struct PollRequest
{
    QByteArray ifNoneMatch;
    BodyEncoding encoding = BodyEncoding::Identity;

    static PollRequest of(const QHttpServerRequest &request);
};

// A JSON answer for a list that clients poll: it carries an ETag (a hash of the body), and a request
// whose If-None-Match names that ETag is answered 304 with no body. A large body goes compressed to
// a client that takes it (zstd or gzip), under the weak form of the same ETag.
QHttpServerResponse pollAnswer(const QHttpServerRequest &request, const nlohmann::ordered_json &body);
QHttpServerResponse pollAnswer(const PollRequest &request, const nlohmann::ordered_json &body);
// The same for a body that is already JSON text.
QHttpServerResponse pollAnswer(const PollRequest &request, std::string_view jsonText);

// A refusal of the form {"detail": "..."}.
QHttpServerResponse detailAnswer(StatusCode status, const QString &detail);

// An HTML page in UTF-8.
QHttpServerResponse htmlAnswer(const QString &html, StatusCode status = StatusCode::Ok);

} // namespace kelvory::server
