/*
 * Builds a download header from a stored file name, and cleans uploaded names before they are
 * stored.
 */
#include "attachments/content_disposition.h"

#include <QUrl>

namespace kelvory::server {

namespace {

constexpr qsizetype maximumFileNameLength = 255;

} // namespace

QByteArray attachmentDisposition(const QString &fileName)
{
    QByteArray fallback;
    for (const QChar character : fileName) {
        const char16_t code = character.unicode();
        // Example: «résumé "v2".pdf» gives the fallback «r_sum_ _v2_.pdf», while filename* carries
        // the full name percent-encoded.
        const bool plain = code >= 0x20 && code < 0x7f && code != u'"' && code != u'\\' && code != u'%';
        fallback.append(plain ? static_cast<char>(code) : '_');
    }
    return "attachment; filename=\"" + fallback + "\"; filename*=UTF-8''" + QUrl::toPercentEncoding(fileName);
}

QString cleanFileName(const QString &uploadedName)
{
    // Keeps what follows the last '/' and then the last '\', so "C:\docs\a.txt" and "../a.txt"
    // both become "a.txt".
    QString name = uploadedName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf([](QChar character) { return character.category() == QChar::Other_Control; });
    // Trimming happens before the cut, so the 255 limit counts UTF-16 code units of the trimmed
    // name.
    name = name.trimmed().left(maximumFileNameLength);
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ? QStringLiteral("file") : name;
}

} // namespace kelvory::server
