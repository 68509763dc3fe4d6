#pragma once

#include <QStringView>

#include <string>
#include <string_view>

namespace kelvory::server {

// Writes JSON text straight onto the end of a string, for answers large enough that building a
// document first would cost more than the query behind them. Separators are placed by the writer;
// the caller keeps objects and arrays balanced. Strings come out as nlohmann's dump() writes them.
class JsonWriter
{
public:
    explicit JsonWriter(std::string &out) : m_out(out) { }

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
    void escaped(std::string_view utf8);

    std::string &m_out;
    std::string m_ascii;
    bool m_needsComma = false;
};

} // namespace kelvory::server
