#pragma once

#include "models/json_document.h"
#include "models/json_read.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <span>
#include <string_view>

// Strict readers for the task and sharing records. A task list is re-read on every poll, so a
// record reads its object through ObjectFields, which walks the object once instead of scanning
// it for every key. Every reader throws FormatError on a present value of the wrong JSON type;
// "optional" means a missing key or null gives the fallback.
namespace json {

// The fields of one JSON object. Lookups start where the previous one matched, so a reader that
// asks for keys in the order the service sends them finds each with one comparison; any other
// order still finds every key.
class ObjectFields
{
public:
    // Throws FormatError when json is not an object.
    explicit ObjectFields(simdjson::dom::element json);

    // The value under key, or none when the key is missing or null.
    std::optional<simdjson::dom::element> find(std::string_view key) const;

private:
    struct Field
    {
        std::string_view key;
        simdjson::dom::element value;
    };
    QVarLengthArray<Field, 24> m_fields;
    mutable qsizetype m_next = 0;
};

qint64 requiredInt(const ObjectFields &fields, std::string_view key);
std::optional<qint64> optionalInt(const ObjectFields &fields, std::string_view key);
QString requiredText(const ObjectFields &fields, std::string_view key);
QString optionalText(const ObjectFields &fields, std::string_view key, const QString &fallback = {});
bool optionalBool(const ObjectFields &fields, std::string_view key, bool fallback);
// Text, or none when the key is missing or null.
std::optional<QString> maybeText(const ObjectFields &fields, std::string_view key);
// Text, or none when the key is missing, null or the empty text.
std::optional<QString> nonEmptyText(const ObjectFields &fields, std::string_view key);

// Like maybeText and nonEmptyText, for texts that repeat across the records of a list (a group's
// name and colour, a due time, an owner's name): equal texts share one string instead of each
// record holding a fresh copy.
std::optional<QString> maybeRepeatedText(const ObjectFields &fields, std::string_view key);
std::optional<QString> nonEmptyRepeatedText(const ObjectFields &fields, std::string_view key);

// A value that repeats on most records ("owner", "Medium"): the shared string is handed out
// instead of a fresh copy.
struct KnownText
{
    std::string_view utf8;
    QString text;
};
// Like optionalText; a value equal to one of known gives that entry's shared string.
QString optionalKnownText(
    const ObjectFields &fields, std::string_view key, const QString &fallback, std::span<const KnownText> known);

// Type checks for keys that are read but not kept: missing and null pass.
void checkText(const ObjectFields &fields, std::string_view key);
void checkBool(const ObjectFields &fields, std::string_view key);
void checkInt(const ObjectFields &fields, std::string_view key);

// An ISO-8601 date or date-time, kept as written: UTC when the text carries "Z" or an offset,
// local time otherwise. None when the text does not parse.
std::optional<QDateTime> parseInstant(std::string_view text);
// Required text read with parseInstant; text that does not parse throws FormatError.
QDateTime requiredInstant(const ObjectFields &fields, std::string_view key);
// Text or null read with parseInstant; text that does not parse gives none.
std::optional<QDateTime> optionalInstant(const ObjectFields &fields, std::string_view key);

// A calendar day from an ISO-8601 date or date-time text (the written day). Missing, null and
// the empty text give none, and so does text that does not parse.
std::optional<QDate> optionalDay(const ObjectFields &fields, std::string_view key);

// The root value of an answer; an empty answer throws FormatError.
simdjson::dom::element answerRoot(const JsonDocument &answer);

// A JSON list read element by element with T::fromJson, in order; nothing is skipped.
template<typename T> QList<T> readList(simdjson::dom::element value)
{
    const simdjson::dom::array array = requireArray(value);
    QList<T> items;
    items.reserve(qsizetype(array.size()));
    for (const simdjson::dom::element element : array)
        items.append(T::fromJson(element));
    return items;
}

// A list under key; missing or null gives an empty list.
template<typename T> QList<T> optionalList(const ObjectFields &fields, std::string_view key)
{
    const auto value = fields.find(key);
    return value ? readList<T>(*value) : QList<T>();
}

} // namespace json
