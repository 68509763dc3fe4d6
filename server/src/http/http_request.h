#pragma once

#include <QHash>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelvory::server {

// The request's body as a JSON object; throws HttpError 400 when it is not JSON or not an object.
nlohmann::ordered_json jsonObjectBody(const QHttpServerRequest &request);

// The token of an "Authorization: Bearer <token>" header (possibly empty when malformed), or
// nothing when the request carries no bearer credentials at all.
std::optional<QString> bearerToken(const QHttpServerRequest &request);
// The same from the value of an Authorization header.
std::optional<QString> bearerTokenFrom(const QByteArray &authorization);

// The address of the connection the request came on; IPv4 clients on an IPv6 socket are given as
// plain IPv4, so one client has one address.
QHostAddress clientAddress(const QHttpServerRequest &request);

// The fields of an application/x-www-form-urlencoded body; a repeated field keeps its last value.
QHash<QString, QString> formFields(const QHttpServerRequest &request);

} // namespace kelvory::server
