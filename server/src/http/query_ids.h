#pragma once

#include <QHttpServerRequest>

#include <optional>

namespace kelvory::server {

// The id in query parameter `name`, or nothing when it is absent. Throws ValidationError
// {name: ["A valid integer is required."]} when it is present but not a positive whole number.
std::optional<qint64> queryId(const QHttpServerRequest &request, const QString &name);

} // namespace kelvory::server
