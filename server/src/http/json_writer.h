#pragma once

#include <QStringView>

#include <cstring>
#include <string>
#include <string_view>

namespace kelvory::server {

// Writes JSON text straight onto the end of a string, for answers large enough that building a
// document first would cost more than the query behind them. Separators are placed by the writer;
// the caller keeps objects and arrays balanced. Strings come out as nlohmann's dump() writes them.
// The string grows ahead of the text in large steps, which the small writes fill without a call or
// check of their own each; it holds exactly the text once the writer is destroyed.
class JsonWriter
{
public:
    explicit JsonWriter(std::string &out) : m_out(out), m_used(out.size()) { }
    ~JsonWriter() { m_out.resize(m_used); }
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void beginObject() { opened('{'); }
    void endObject() { closed('}'); }
    void beginArray() { opened('['); }
    void endArray() { closed(']'); }
    // An object key; keys are plain ASCII names, written as they are.
    void key(std::string_view name)
    {
        separate();
        char *at = room(name.size() + 3);
        at[0] = '"';
        std::memcpy(at + 1, name.data(), name.size());
        at[name.size() + 1] = '"';
        at[name.size() + 2] = ':';
        m_needsComma = false;
    }

    void string(QStringView text);
    // Text that is already UTF-8.
    void string(std::string_view utf8)
    {
        separate();
        escaped(utf8);
        m_needsComma = true;
    }
    void integer(qint64 number);
    void boolean(bool value) { raw(value ? std::string_view("true") : std::string_view("false")); }
    void null() { raw("null"); }
    // A value that is already JSON text.
    void raw(std::string_view json)
    {
        separate();
        put(json);
        m_needsComma = true;
    }
    // An array whose elements are already JSON text, separated by commas.
    void rawArray(std::string_view elements)
    {
        separate();
        put('[');
        put(elements);
        put(']');
        m_needsComma = true;
    }

private:
    // `bytes` more bytes of text, to be written at the returned place.
    char *room(std::size_t bytes)
    {
        if (m_out.size() - m_used < bytes)
            grow(bytes);
        char *at = m_out.data() + m_used;
        m_used += bytes;
        return at;
    }
    void grow(std::size_t bytes);
    void put(char character) { *room(1) = character; }
    void put(std::string_view text)
    {
        // An empty view may have no data at all, which memcpy must not be given.
        if (!text.empty())
            std::memcpy(room(text.size()), text.data(), text.size());
    }
    void separate()
    {
        if (m_needsComma)
            put(',');
    }
    void opened(char bracket)
    {
        separate();
        put(bracket);
        m_needsComma = false;
    }
    void closed(char bracket)
    {
        put(bracket);
        m_needsComma = true;
    }
    void escaped(std::string_view utf8);

    std::string &m_out;
    // How much of m_out is text; the rest is room grown ahead.
    std::size_t m_used;
    std::string m_ascii;
    bool m_needsComma = false;
};

} // namespace kelvory::server
