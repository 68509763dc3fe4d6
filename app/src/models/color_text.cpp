/*
 * Parses hexadecimal colour text into an opaque QColor and rejects anything not made wholly of hex
 * digits.
 */
#include "models/color_text.h"

#include <QString>

namespace {

int hexDigitValue(QChar digit)
{
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QColor> colorFromText(QStringView text)
{
    QString digits = text.toString();
    // Only the first '#' goes, wherever it stands, and blanks are trimmed afterwards: " #12" reads
    // as 12, while "##12" is rejected.
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    digits = digits.trimmed();
    // At most 16 digits fit in 64 bits; anything longer is not a number we can read.
    if (digits.isEmpty() || digits.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (const QChar digit : std::as_const(digits)) {
        const int nibble = hexDigitValue(digit);
        if (nibble < 0)
            return std::nullopt;
        value = (value << 4) | quint64(nibble);
    }
    // For "#12345678" the value is 0x12345678, and the colour takes 0x345678.
    return QColor::fromRgb(QRgb(0xFF000000u | (value & 0xFFFFFFu)));
}
