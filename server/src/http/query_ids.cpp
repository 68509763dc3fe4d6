/*
 * Reads a positive id from a URL query parameter and reports a bad value as a field validation
 * error.
 */
#include "http/query_ids.h"

#include "http/field_errors.h"

#include <QUrlQuery>

namespace kelvory::server {

std::optional<qint64> queryId(const QHttpServerRequest &request, const QString &name)
{
    const QUrlQuery query(request.url());
    if (!query.hasQueryItem(name))
        return std::nullopt;
    const QString text = query.queryItemValue(name);
    bool isNumber = false;
    const qint64 id = text.toLongLong(&isNumber);
    // An empty value fails the conversion first, so front() is never called on an empty string.
    // The digit check refuses a leading sign, as in "+5".
    if (!isNumber || id <= 0 || !text.front().isDigit()) {
        FieldErrors errors;
        errors.add(name, QStringLiteral("A valid integer is required."));
        throw ValidationError(std::move(errors));
    }
    return id;
}

} // namespace kelvory::server
