#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// A JSON value as text for comparisons: a string's own text, anything else serialised ("true",
// "null", "12", objects and lists in their key order).
inline QString jsonText(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}
