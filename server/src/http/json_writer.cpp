#include "http/json_writer.h"

#include <QString>

#include <charconv>

namespace kelvory::server {

void JsonWriter::separate()
{
    if (m_needsComma)
        m_out.push_back(',');
}

void JsonWriter::beginObject()
{
    separate();
    m_out.push_back('{');
    m_needsComma = false;
}

void JsonWriter::endObject()
{
    m_out.push_back('}');
    m_needsComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.push_back('[');
    m_needsComma = false;
}

void JsonWriter::endArray()
{
    m_out.push_back(']');
    m_needsComma = true;
}

void JsonWriter::key(std::string_view name)
{
    separate();
    m_out.push_back('"');
    m_out.append(name);
    m_out.append("\":", 2);
    m_needsComma = false;
}

void JsonWriter::string(QStringView text)
{
    separate();
    // Plain ASCII, the usual case, is copied byte for byte into a reused buffer; other text goes
    // through UTF-8 conversion.
    m_ascii.clear();
    for (const QChar character : text) {
        if (character.unicode() >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            escaped(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
            m_needsComma = true;
            return;
        }
        m_ascii.push_back(static_cast<char>(character.unicode()));
    }
    escaped(m_ascii);
    m_needsComma = true;
}

void JsonWriter::string(std::string_view utf8)
{
    separate();
    escaped(utf8);
    m_needsComma = true;
}

void JsonWriter::integer(qint64 number)
{
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_out.append(digits, static_cast<std::size_t>(end - digits));
    m_needsComma = true;
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_out.append(value ? std::string_view("true") : std::string_view("false"));
    m_needsComma = true;
}

void JsonWriter::null()
{
    separate();
    m_out.append("null", 4);
    m_needsComma = true;
}

void JsonWriter::raw(std::string_view json)
{
    separate();
    m_out.append(json);
    m_needsComma = true;
}

void JsonWriter::rawArray(std::string_view elements)
{
    separate();
    m_out.push_back('[');
    m_out.append(elements);
    m_out.push_back(']');
    m_needsComma = true;
}

void JsonWriter::escaped(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    m_out.push_back('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        m_out.append(utf8.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (byte) {
        case '"':
            m_out.append("\\\"");
            break;
        case '\\':
            m_out.append("\\\\");
            break;
        case '\b':
            m_out.append("\\b");
            break;
        case '\f':
            m_out.append("\\f");
            break;
        case '\n':
            m_out.append("\\n");
            break;
        case '\r':
            m_out.append("\\r");
            break;
        case '\t':
            m_out.append("\\t");
            break;
        default: {
            const char control[] = { '\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf] };
            m_out.append(control, sizeof control);
        }
        }
    }
    m_out.append(utf8.data() + plainFrom, utf8.size() - plainFrom);
    m_out.push_back('"');
}

} // namespace kelvory::server
