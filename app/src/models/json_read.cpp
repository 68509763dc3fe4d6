/*
 * Reads simdjson DOM values into Qt values and throws FormatError naming the key when a value has
 * the wrong JSON type or a required key is missing. optionalValue is the one place where a missing
 * key and a JSON null become the same nothing. The required and optional readers call it, then
 * pass the value to intValue, textValue or boolValue, which check the type. asText alone never
 * throws on type.
 */
#include "models/json_read.h"

#include <string>

namespace json {

namespace {

// Builds messages such as "due" is not an integer. Being noreturn lets the readers end without a
// return after calling it.
[[noreturn]] void wrongType(std::string_view key, const char *expected)
{
    throw FormatError("\"" + std::string(key) + "\" is not " + expected);
}

} // namespace

simdjson::dom::object requireObject(simdjson::dom::element value)
{
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        throw FormatError("expected a JSON object");
    return object;
}

simdjson::dom::array requireArray(simdjson::dom::element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        throw FormatError("expected a JSON array");
    return array;
}

std::optional<simdjson::dom::element> optionalValue(const simdjson::dom::object &object, std::string_view key)
{
    simdjson::dom::element value;
    // A failed lookup and a null value both give none, so the optional readers return their
    // fallback for null and the required ones report null as missing.
    if (object.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    return value;
}

qint64 intValue(simdjson::dom::element value, std::string_view key)
{
    int64_t number = 0;
    // A number with a fraction, such as 2.5, fails get_int64 and throws rather than being
    // truncated.
    if (value.get_int64().get(number) != simdjson::SUCCESS)
        wrongType(key, "an integer");
    return qint64(number);
}

std::string_view textValue(simdjson::dom::element value, std::string_view key)
{
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        wrongType(key, "a text");
    return text;
}

bool boolValue(simdjson::dom::element value, std::string_view key)
{
    bool flag = false;
    if (value.get_bool().get(flag) != simdjson::SUCCESS)
        wrongType(key, "a boolean");
    return flag;
}

void missingKey(std::string_view key)
{
    throw FormatError("missing \"" + std::string(key) + "\"");
}

qint64 requiredInt(const simdjson::dom::object &object, std::string_view key)
{
    const auto value = optionalValue(object, key);
    if (!value)
        missingKey(key);
    return intValue(*value, key);
}

std::optional<qint64> optionalInt(const simdjson::dom::object &object, std::string_view key)
{
    const auto value = optionalValue(object, key);
    return value ? std::optional(intValue(*value, key)) : std::nullopt;
}

QString requiredText(const simdjson::dom::object &object, std::string_view key)
{
    const auto value = optionalValue(object, key);
    if (!value)
        missingKey(key);
    return toQString(textValue(*value, key));
}

QString optionalText(const simdjson::dom::object &object, std::string_view key, const QString &fallback)
{
    const auto value = optionalValue(object, key);
    return value ? toQString(textValue(*value, key)) : fallback;
}

bool optionalBool(const simdjson::dom::object &object, std::string_view key, bool fallback)
{
    const auto value = optionalValue(object, key);
    return value ? boolValue(*value, key) : fallback;
}

QString asText(simdjson::dom::element value)
{
    std::string_view text;
    // Texts are checked first because minify would return a text with its JSON quotes; any other
    // value, such as {"a": 1}, comes back compact as {"a":1}.
    if (value.get_string().get(text) == simdjson::SUCCESS)
        return toQString(text);
    return QString::fromStdString(simdjson::minify(value));
}

} // namespace json
