#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <simdjson.h>

#include <memory>

// A parsed JSON answer that owns its data, so it can be read after the call that produced it
// has returned. An empty answer body gives an empty document (hasValue() is false).
class JsonDocument
{
public:
    JsonDocument() = default;

    // Parses UTF-8 JSON text; empty text gives an empty document. Throws FormatError when the
    // text is not JSON.
    static JsonDocument parse(QByteArrayView utf8);

    bool hasValue() const { return m_parser != nullptr; }
    // The root value; only valid when hasValue().
    simdjson::dom::element root() const { return m_root; }

private:
    std::shared_ptr<simdjson::dom::parser> m_parser;
    simdjson::dom::element m_root;
};
