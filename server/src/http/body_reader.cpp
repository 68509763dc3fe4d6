/*
 * Reads fields from one JSON object body and gathers field errors instead of throwing. Each
 * accessor returns nullopt when its key is absent or refused, recording the refusal. finish then
 * throws all gathered errors as one ValidationError, so callers read every field first and call
 * finish last.
 */
#include "http/body_reader.h"

#include "http/http_request.h"

#include <limits>

namespace kelvory::server {

namespace {

const QString notNull = QStringLiteral("This field may not be null.");
const QString notText = QStringLiteral("Not a valid string.");
const QString notInteger = QStringLiteral("A valid integer is required.");

} // namespace

BodyReader::BodyReader(const QHttpServerRequest &request) : m_body(jsonObjectBody(request)) { }

const BodyReader::Json *BodyReader::find(const char *key) const
{
    const auto it = m_body.find(key);
    return it == m_body.end() ? nullptr : &*it;
}

void BodyReader::refuse(const char *key, const QString &message)
{
    m_errors.add(QString::fromLatin1(key), message);
}

// Only presence counts; a null value satisfies it.
bool BodyReader::require(const char *key)
{
    if (find(key))
        return true;
    refuse(key, QStringLiteral("This field is required."));
    return false;
}

std::optional<QString> BodyReader::text(const char *key, bool nullable)
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    // With `nullable`, null reads as an empty QString, which looks the same as "".
    if (value->is_null() && nullable)
        return QString();
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    refuse(key, value->is_null() ? notNull : notText);
    return std::nullopt;
}

std::optional<bool> BodyReader::boolean(const char *key)
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    refuse(key, value->is_null() ? notNull : QStringLiteral("Must be a valid boolean."));
    return std::nullopt;
}

// Outer empty means absent or refused; inner empty means null, allowed by `nullable`. Example:
// 2^63 sent as unsigned is refused, and -5 is read.
std::optional<std::optional<qint64>> BodyReader::integer(const char *key, bool nullable)
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_null() && nullable)
        return std::optional<qint64>();
    if (value->is_number_integer()
        && (!value->is_number_unsigned()
            || value->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())))
        return std::optional<qint64>(value->get<qint64>());
    refuse(key, value->is_null() ? notNull : notInteger);
    return std::nullopt;
}

std::optional<QString> BodyReader::choice(const char *key, const QStringList &choices)
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    const QString text = value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
    if (value->is_string() && choices.contains(text))
        return text;
    // A non-string is shown as its JSON text, so 3 or null appears as 3 or null inside the quotes.
    refuse(key,
        QStringLiteral("\"%1\" is not a valid choice.")
            .arg(value->is_string() ? text : QString::fromStdString(value->dump())));
    return std::nullopt;
}

void BodyReader::finish()
{
    // std::exchange empties the list before throwing, so a reader used again after a throw starts
    // with no errors.
    if (!m_errors.isEmpty())
        throw ValidationError(std::exchange(m_errors, FieldErrors()));
}

} // namespace kelvory::server
