#pragma once

#include "http/field_errors.h"

#include <QHttpServerRequest>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace kelvory::server {

// Reads the fields of a JSON object body one by one, collecting a message for each refused one;
// finish() then throws them all at once. Every route that takes a JSON body reads it through this,
// so one kind of mistake gets one message everywhere. Keys that are not asked for are ignored.
class BodyReader
{
public:
    using Json = nlohmann::ordered_json;

    // The request's body; throws HttpError 400 when it is not a JSON object.
    explicit BodyReader(const QHttpServerRequest &request);
    explicit BodyReader(Json body) : m_body(std::move(body)) { }

    // The value under `key`, or nullptr when the key was not sent.
    const Json *find(const char *key) const;

    // Records `message` for `key`.
    void refuse(const char *key, const QString &message);
    // Records "This field is required." for `key` when it was not sent; true when it was.
    bool require(const char *key);

    // A text; nothing when absent or refused. Null gives a null QString when `nullable`.
    std::optional<QString> text(const char *key, bool nullable);
    std::optional<bool> boolean(const char *key);
    // A whole number in the 64-bit range; null gives an empty inner value when `nullable`.
    std::optional<std::optional<qint64>> integer(const char *key, bool nullable);
    // One of `choices` (a text); anything else is refused as "\"value\" is not a valid choice.".
    std::optional<QString> choice(const char *key, const QStringList &choices);

    bool hasErrors() const { return !m_errors.isEmpty(); }
    // Throws ValidationError with every message recorded so far, when there is one.
    void finish();

private:
    Json m_body;
    FieldErrors m_errors;
};

} // namespace kelvory::server
