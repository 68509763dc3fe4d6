/*
 * Reads task and sharing records through ObjectFields, as strictly as the readers on plain
 * objects. Every text reader goes through optionalUtf8, so a present non-text value throws
 * FormatError naming the key. Instants and days first try a fixed-position parse of the forms the
 * service writes, and fall back to QDateTime::fromString for the rest. Repeated texts are handed
 * out from a per-thread table, so equal values share one QString.
 */
#include "models/record_read.h"

#include <string>
#include <unordered_map>

namespace json {

namespace {

std::optional<std::string_view> optionalUtf8(const ObjectFields &fields, std::string_view key)
{
    const auto value = fields.find(key);
    return value ? std::optional(textValue(*value, key)) : std::nullopt;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number written by the digits at positions from to from + count; none if one is not a digit.
std::optional<int> digits(std::string_view text, size_t from, size_t count)
{
    // Positions are not checked here; each caller first makes sure the text is long enough. For
    // example, digits over "1234" from 0 with count 4 gives 1234.
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "yyyy-MM-dd", the form dates travel in; read without building a QString. None for another form.
std::optional<QDate> plainDate(std::string_view text)
{
    // Only the first ten characters are read, so a date-time also passes here. The date built may
    // be invalid, as with month 13, so callers check isValid.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    return QDate(*year, *month, *day);
}

// "yyyy-MM-ddTHH:mm:ssZ" or "yyyy-MM-ddTHH:mm:ss.zzzZ", the forms the service writes instants in;
// none for any other form.
std::optional<QDateTime> plainUtcInstant(std::string_view text)
{
    // The text must be exactly 20 characters, or 24 with a dot at position 19: a text ending
    // ":05.250Z" gives 250 milliseconds. An offset other than Z is not taken here.
    const bool withMilliseconds = text.size() == 24 && text[19] == '.';
    if ((text.size() != 20 && !withMilliseconds) || text.back() != 'Z' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    const auto date = plainDate(text);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    const std::optional<int> millisecond = withMilliseconds ? digits(text, 20, 3) : std::optional(0);
    if (!date || !hour || !minute || !second || !millisecond)
        return std::nullopt;
    const QTime time(*hour, *minute, *second, *millisecond);
    // An invalid value such as hour 24 gives none here, and parseInstant then hands the text to
    // QDateTime::fromString.
    if (!date->isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(*date, time, Qt::UTC);
}

// The is_transparent tag, together with std::equal_to<>, lets find take a string_view without
// building a std::string for each lookup.
struct TextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// The strings handed out for repeated texts, per thread. Emptied when it grows past a few
// hundred entries, so texts that do not repeat after all cannot make it grow without end.
QString repeatedText(std::string_view utf8)
{
    // One table per thread needs no lock. An entry's QString is returned by copy, which Qt shares
    // instead of duplicating the text.
    thread_local std::unordered_map<std::string, QString, TextHash, std::equal_to<>> known;
    if (const auto found = known.find(utf8); found != known.end())
        return found->second;
    // The whole table is dropped at 512 entries and refills from the texts read afterwards.
    if (known.size() >= 512)
        known.clear();
    return known.emplace(std::string(utf8), toQString(utf8)).first->second;
}

} // namespace

ObjectFields::ObjectFields(simdjson::dom::element json)
{
    // Keys and values are kept as views into the parsed document, so the fields can be read only
    // while that document lives.
    for (const simdjson::dom::key_value_pair field : requireObject(json))
        m_fields.append({ field.key, field.value });
}

std::optional<simdjson::dom::element> ObjectFields::find(std::string_view key) const
{
    const qsizetype count = m_fields.size();
    for (qsizetype step = 0; step < count; ++step) {
        // The search wraps around: with 5 fields and m_next at 3, the indices tried are 3, 4, 0,
        // 1, 2. An empty object skips the loop, so the modulo never divides by zero.
        const qsizetype index = (m_next + step) % count;
        if (m_fields[index].key != key)
            continue;
        // The position moves past a matched key even when its value is null, so the next key in
        // service order is still found first.
        m_next = index + 1;
        const simdjson::dom::element value = m_fields[index].value;
        return value.is_null() ? std::nullopt : std::optional(value);
    }
    return std::nullopt;
}

qint64 requiredInt(const ObjectFields &fields, std::string_view key)
{
    const auto value = optionalInt(fields, key);
    if (!value)
        missingKey(key);
    return *value;
}

std::optional<qint64> optionalInt(const ObjectFields &fields, std::string_view key)
{
    const auto value = fields.find(key);
    return value ? std::optional(intValue(*value, key)) : std::nullopt;
}

QString requiredText(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    if (!text)
        missingKey(key);
    return toQString(*text);
}

QString optionalText(const ObjectFields &fields, std::string_view key, const QString &fallback)
{
    const auto text = optionalUtf8(fields, key);
    return text ? toQString(*text) : fallback;
}

bool optionalBool(const ObjectFields &fields, std::string_view key, bool fallback)
{
    const auto value = fields.find(key);
    return value ? boolValue(*value, key) : fallback;
}

std::optional<QString> maybeText(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    return text ? std::optional(toQString(*text)) : std::nullopt;
}

std::optional<QString> nonEmptyText(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    return text && !text->empty() ? std::optional(toQString(*text)) : std::nullopt;
}

std::optional<QString> maybeRepeatedText(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    return text ? std::optional(repeatedText(*text)) : std::nullopt;
}

std::optional<QString> nonEmptyRepeatedText(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    return text && !text->empty() ? std::optional(repeatedText(*text)) : std::nullopt;
}

QString optionalKnownText(
    const ObjectFields &fields, std::string_view key, const QString &fallback, std::span<const KnownText> known)
{
    const auto text = optionalUtf8(fields, key);
    if (!text)
        return fallback;
    // A linear scan over the short known list; no match gives a fresh copy of the text.
    for (const KnownText &entry : known) {
        if (entry.utf8 == *text)
            return entry.text;
    }
    return toQString(*text);
}

void checkText(const ObjectFields &fields, std::string_view key)
{
    // The result is dropped: only the FormatError of a non-text value matters.
    optionalUtf8(fields, key);
}

void checkBool(const ObjectFields &fields, std::string_view key)
{
    optionalBool(fields, key, false);
}

void checkInt(const ObjectFields &fields, std::string_view key)
{
    optionalInt(fields, key);
}

std::optional<QDateTime> parseInstant(std::string_view text)
{
    if (const auto instant = plainUtcInstant(text))
        return instant;
    const QDateTime parsed = QDateTime::fromString(toQString(text), Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

QDateTime requiredInstant(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    if (!text)
        missingKey(key);
    const auto instant = parseInstant(*text);
    if (!instant)
        throw FormatError("\"" + std::string(key) + "\" is not an ISO-8601 date-time");
    return *instant;
}

std::optional<QDateTime> optionalInstant(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    return text ? parseInstant(*text) : std::nullopt;
}

std::optional<QDate> optionalDay(const ObjectFields &fields, std::string_view key)
{
    const auto text = optionalUtf8(fields, key);
    if (!text || text->empty())
        return std::nullopt;
    // A ten-character text takes only the fast path, so an invalid date such as month 13 gives
    // none without trying fromString. Longer texts keep the day as written, not the day in local
    // time.
    if (text->size() == 10) {
        const auto date = plainDate(*text);
        return date && date->isValid() ? date : std::nullopt;
    }
    // A date-time gives the day as written, also when the text carries an offset.
    const QDateTime parsed = QDateTime::fromString(toQString(*text), Qt::ISODate);
    return parsed.isValid() ? std::optional(parsed.date()) : std::nullopt;
}

simdjson::dom::element answerRoot(const JsonDocument &answer)
{
    if (!answer.hasValue())
        throw FormatError("the answer is empty");
    return answer.root();
}

} // namespace json
