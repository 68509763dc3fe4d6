#include "http/json_writer.h"

#include <QString>

namespace kelvory::server {

void JsonWriter::separate()
{
    if (m_needsComma)
        m_out.append(',');
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append('{');
    m_needsComma = false;
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_needsComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
    m_needsComma = false;
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_needsComma = true;
}

void JsonWriter::key(std::string_view name)
{
    separate();
    m_out.append('"').append(name.data(), static_cast<qsizetype>(name.size())).append("\":");
    m_needsComma = false;
}

void JsonWriter::string(QStringView text)
{
    separate();
    const QByteArray utf8 = text.toUtf8();
    escaped(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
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
    m_out.append(QByteArray::number(number));
    m_needsComma = true;
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_out.append(value ? "true" : "false");
    m_needsComma = true;
}

void JsonWriter::null()
{
    separate();
    m_out.append("null");
    m_needsComma = true;
}

void JsonWriter::raw(const QByteArray &json)
{
    separate();
    m_out.append(json);
    m_needsComma = true;
}

void JsonWriter::escaped(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    m_out.append('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        m_out.append(utf8.data() + plainFrom, static_cast<qsizetype>(i - plainFrom));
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
    m_out.append(utf8.data() + plainFrom, static_cast<qsizetype>(utf8.size() - plainFrom));
    m_out.append('"');
}

} // namespace kelvory::server
