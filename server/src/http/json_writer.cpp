#include "http/json_writer.h"

#include <QString>

#include <charconv>

namespace kelvory::server {

void JsonWriter::separate()
{
    if (m_needsComma)
        m_buffer.push_back(',');
}

void JsonWriter::valueWritten()
{
    m_needsComma = true;
    if (m_depth > 0)
        return;
    m_out.append(m_buffer.data(), static_cast<qsizetype>(m_buffer.size()));
    m_buffer.clear();
}

void JsonWriter::beginObject()
{
    separate();
    m_buffer.push_back('{');
    ++m_depth;
    m_needsComma = false;
}

void JsonWriter::endObject()
{
    m_buffer.push_back('}');
    --m_depth;
    valueWritten();
}

void JsonWriter::beginArray()
{
    separate();
    m_buffer.push_back('[');
    ++m_depth;
    m_needsComma = false;
}

void JsonWriter::endArray()
{
    m_buffer.push_back(']');
    --m_depth;
    valueWritten();
}

void JsonWriter::key(std::string_view name)
{
    separate();
    m_buffer.push_back('"');
    m_buffer.append(name);
    m_buffer.append("\":", 2);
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
            valueWritten();
            return;
        }
        m_ascii.push_back(static_cast<char>(character.unicode()));
    }
    escaped(m_ascii);
    valueWritten();
}

void JsonWriter::string(std::string_view utf8)
{
    separate();
    escaped(utf8);
    valueWritten();
}

void JsonWriter::integer(qint64 number)
{
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_buffer.append(digits, static_cast<std::size_t>(end - digits));
    valueWritten();
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_buffer.append(value ? std::string_view("true") : std::string_view("false"));
    valueWritten();
}

void JsonWriter::null()
{
    separate();
    m_buffer.append("null", 4);
    valueWritten();
}

void JsonWriter::raw(std::string_view json)
{
    separate();
    m_buffer.append(json);
    valueWritten();
}

void JsonWriter::rawArray(std::string_view elements)
{
    separate();
    m_buffer.push_back('[');
    m_buffer.append(elements);
    m_buffer.push_back(']');
    valueWritten();
}

void JsonWriter::escaped(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    m_buffer.push_back('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        m_buffer.append(utf8.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (byte) {
        case '"':
            m_buffer.append("\\\"");
            break;
        case '\\':
            m_buffer.append("\\\\");
            break;
        case '\b':
            m_buffer.append("\\b");
            break;
        case '\f':
            m_buffer.append("\\f");
            break;
        case '\n':
            m_buffer.append("\\n");
            break;
        case '\r':
            m_buffer.append("\\r");
            break;
        case '\t':
            m_buffer.append("\\t");
            break;
        default: {
            const char control[] = { '\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf] };
            m_buffer.append(control, sizeof control);
        }
        }
    }
    m_buffer.append(utf8.data() + plainFrom, utf8.size() - plainFrom);
    m_buffer.push_back('"');
}

} // namespace kelvory::server
