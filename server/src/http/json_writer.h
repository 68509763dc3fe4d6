#pragma once

#include <QByteArray>
#include <QStringView>

#include <string>
#include <string_view>

namespace kelvory::server {

// Writes JSON text straight into a byte array, for answers large enough that building a document
// first would cost more than the query behind them. Separators are placed by the writer; the caller
// keeps objects and arrays balanced. Strings come out as nlohmann's dump() writes them. The text is
// gathered in a buffer of the writer's own and reaches the byte array whenever a top-level value is
// complete.
class JsonWriter
{
public:
    explicit JsonWriter(QByteArray &out) : m_out(out) { }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // An object key; keys are plain ASCII names, written as they are.
    void key(std::string_view name);

    void string(QStringView text);
    // Text that is already UTF-8.
    void string(std::string_view utf8);
    void integer(qint64 number);
    void boolean(bool value);
    void null();
    // A value that is already JSON text.
    void raw(std::string_view json);
    // An array whose elements are already JSON text, separated by commas.
    void rawArray(std::string_view elements);

private:
    void separate();
    void valueWritten();
    void escaped(std::string_view utf8);

    QByteArray &m_out;
    std::string m_buffer;
    std::string m_ascii;
    int m_depth = 0;
    bool m_needsComma = false;
};

} // namespace kelvory::server
