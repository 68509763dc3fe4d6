#pragma once

#include <QString>

#include <simdjson.h>

#include <optional>
#include <stdexcept>
#include <string_view>

// A value read from the service had the wrong type, or a required key was missing.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Strict readers shared by every record's fromJson. "Optional" means a missing key or null
// gives the fallback; a present value of another type always throws FormatError.
namespace json {

simdjson::dom::object requireObject(simdjson::dom::element value);
simdjson::dom::array requireArray(simdjson::dom::element value);

qint64 requiredInt(const simdjson::dom::object &object, std::string_view key);
std::optional<qint64> optionalInt(const simdjson::dom::object &object, std::string_view key);
QString requiredText(const simdjson::dom::object &object, std::string_view key);
QString optionalText(const simdjson::dom::object &object, std::string_view key, const QString &fallback = {});
bool optionalBool(const simdjson::dom::object &object, std::string_view key, bool fallback);

// The present, non-null value of key read as its JSON type; another type throws FormatError
// naming key.
qint64 intValue(simdjson::dom::element value, std::string_view key);
std::string_view textValue(simdjson::dom::element value, std::string_view key);
bool boolValue(simdjson::dom::element value, std::string_view key);
// Throws the FormatError of a required key that is missing or null.
[[noreturn]] void missingKey(std::string_view key);

// The value under key, or nothing when the key is missing or null.
std::optional<simdjson::dom::element> optionalValue(const simdjson::dom::object &object, std::string_view key);

// A value as text: a JSON text gives itself, any other value its compact JSON form.
QString asText(simdjson::dom::element value);

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace json
