#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>
#include <vector>

namespace kelvory::server {

// Messages per field, in the order the fields were checked.
class FieldErrors
{
public:
    void add(const QString &field, const QString &message);
    bool isEmpty() const { return m_fields.empty(); }
    QStringList messages(const QString &field) const;
    // The answer body of a refused request: {"field": ["message", ...], ...}.
    nlohmann::ordered_json toJson() const;
    // One line per message, "field: message".
    QStringList lines() const;

private:
    std::vector<std::pair<QString, QStringList>> m_fields;
};

// Input that was refused; carries the messages for each field.
class ValidationError : public std::runtime_error
{
public:
    explicit ValidationError(FieldErrors errors);
    const FieldErrors &errors() const { return m_errors; }

private:
    FieldErrors m_errors;
};

} // namespace kelvory::server
