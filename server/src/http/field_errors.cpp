/*
 * Keeps refusal messages grouped by field in a vector of pairs, so fields stay in the order they
 * were first added. add() either appends to an existing field's list or starts a new entry.
 * toJson() and lines() walk that same order, one for the answer body and one for the exception
 * text that ValidationError fixes when it is built.
 */
#include "http/field_errors.h"

#include <algorithm>

namespace kelvory::server {

void FieldErrors::add(const QString &field, const QString &message)
{
    // A linear search by name, so a field refused twice gathers both messages under one key
    // instead of making a second entry.
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto &entry) { return entry.first == field; });
    if (it == m_fields.end())
        m_fields.emplace_back(field, QStringList { message });
    else
        it->second.append(message);
}

QStringList FieldErrors::messages(const QString &field) const
{
    for (const auto &[name, messages] : m_fields) {
        if (name == field)
            return messages;
    }
    return {};
}

nlohmann::ordered_json FieldErrors::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto &[name, messages] : m_fields) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const QString &message : messages)
            list.push_back(message.toStdString());
        json[name.toStdString()] = std::move(list);
    }
    return json;
}

QStringList FieldErrors::lines() const
{
    QStringList result;
    for (const auto &[name, messages] : m_fields) {
        for (const QString &message : messages)
            result.append(name + QStringLiteral(": ") + message);
    }
    return result;
}

// The what() text is built once from lines() here, before the errors are moved into the member.
ValidationError::ValidationError(FieldErrors errors) :
    std::runtime_error(errors.lines().join(QLatin1Char('\n')).toStdString()), m_errors(std::move(errors))
{
}

} // namespace kelvory::server
