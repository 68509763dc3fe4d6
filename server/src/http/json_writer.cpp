#include "http/json_writer.h"

#include <QString>

#include <algorithm>
#include <charconv>

namespace kelvory::server {

void JsonWriter::grow(std::size_t bytes)
{
    // Doubling keeps the filling of new room (resize writes zeroes) in proportion to the text, also in
    // a reused string with a large capacity.
    m_out.resize(std::max({ m_used + bytes, 2 * m_out.size(), std::size_t { 256 } }));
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

void JsonWriter::integer(qint64 number)
{
    separate();
    constexpr std::size_t longest = 20;
    char *const at = room(longest);
    const char *const end = std::to_chars(at, at + longest, number).ptr;
    m_used -= static_cast<std::size_t>(at + longest - end);
    m_needsComma = true;
}

void JsonWriter::escaped(std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    put('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        put(utf8.substr(plainFrom, i - plainFrom));
        plainFrom = i + 1;
        switch (byte) {
        case '"':
            put("\\\"");
            break;
        case '\\':
            put("\\\\");
            break;
        case '\b':
            put("\\b");
            break;
        case '\f':
            put("\\f");
            break;
        case '\n':
            put("\\n");
            break;
        case '\r':
            put("\\r");
            break;
        case '\t':
            put("\\t");
            break;
        default: {
            const char control[] = { '\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf] };
            put(std::string_view(control, sizeof control));
        }
        }
    }
    put(utf8.substr(plainFrom));
    put('"');
}

} // namespace kelvory::server
