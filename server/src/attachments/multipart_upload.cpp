#include "attachments/multipart_upload.h"

#include "http/http_error.h"

#include <QUrl>

namespace kelvory::server {

namespace {

HttpError malformed()
{
    return HttpError(StatusCode::BadRequest, QStringLiteral("The upload is not a valid multipart/form-data body."));
}

QByteArray headerValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Whether the quote at `at` ends a quoted value: only blanks stand between it and the next ';' or
// the end. A quote inside the value that the sender left unescaped is then kept as text.
bool closesQuote(const QByteArray &header, qsizetype at)
{
    for (++at; at < header.size(); ++at) {
        if (header.at(at) == ';')
            return true;
        if (header.at(at) != ' ' && header.at(at) != '\t')
            return false;
    }
    return true;
}

// The value of parameter `name` in a header such as `form-data; name="file"; filename="a.txt"`.
// Parameters are key=value pairs split on ';' outside quotes. In a quoted value \" and \\ stand
// for " and \; any other backslash is kept as it is.
std::optional<QByteArray> parameter(const QByteArray &header, const QByteArray &name)
{
    qsizetype at = 0;
    while (at < header.size()) {
        const qsizetype equals = header.indexOf('=', at);
        const qsizetype semicolon = header.indexOf(';', at);
        if (equals < 0)
            return std::nullopt;
        if (semicolon >= 0 && semicolon < equals) {
            at = semicolon + 1;
            continue;
        }
        const QByteArray key = header.mid(at, equals - at).trimmed();
        at = equals + 1;
        while (at < header.size() && (header.at(at) == ' ' || header.at(at) == '\t'))
            ++at;
        const bool quoted = at < header.size() && header.at(at) == '"';
        QByteArray value;
        if (quoted) {
            for (++at; at < header.size() && !(header.at(at) == '"' && closesQuote(header, at)); ++at) {
                if (header.at(at) == '\\' && at + 1 < header.size()
                    && (header.at(at + 1) == '"' || header.at(at + 1) == '\\'))
                    ++at;
                value.append(header.at(at));
            }
        }
        const qsizetype end = header.indexOf(';', at);
        if (!quoted)
            value = header.mid(at, end < 0 ? -1 : end - at).trimmed();
        at = end < 0 ? header.size() : end + 1;
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// The file name of a part: the RFC 5987 form (filename*=UTF-8''...) when present, else filename.
QString partFileName(const QByteArray &disposition)
{
    if (const std::optional<QByteArray> extended = parameter(disposition, "filename*")) {
        const qsizetype quote = extended->indexOf("''");
        if (quote > 0 && extended->left(quote).compare("UTF-8", Qt::CaseInsensitive) == 0)
            return QUrl::fromPercentEncoding(extended->mid(quote + 2));
    }
    // Form uploads write a quote, CR and LF in a file name as %22, %0D and %0A.
    QByteArray name = parameter(disposition, "filename").value_or(QByteArray());
    name.replace("%22", "\"").replace("%0D", "\r").replace("%0A", "\n");
    return QString::fromUtf8(name);
}

} // namespace

std::optional<UploadedFile> multipartFile(const QHttpServerRequest &request, const QByteArray &field)
{
    const QByteArray contentType = headerValue(request, "Content-Type");
    const std::optional<QByteArray> boundary = parameter(contentType, "boundary");
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data") || !boundary || boundary->isEmpty())
        throw malformed();

    const QByteArray body = request.body();
    const QByteArray delimiter = "--" + *boundary;
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        throw malformed();
    for (;;) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return std::nullopt;
        if (body.mid(position, 2) != "\r\n")
            throw malformed();
        const qsizetype headersStart = position + 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersStart);
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            throw malformed();
        UploadedFile file;
        QByteArray disposition;
        for (const QByteArray &line : body.mid(headersStart, headersEnd - headersStart).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            if (name.compare("Content-Disposition", Qt::CaseInsensitive) == 0)
                disposition = line.mid(colon + 1).trimmed();
            else if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                file.contentType = line.mid(colon + 1).trimmed();
        }
        if (parameter(disposition, "name") == field) {
            file.fileName = partFileName(disposition);
            file.bytes = body.mid(headersEnd + 4, next - headersEnd - 4);
            return file;
        }
        position = next + 2;
    }
}

} // namespace kelvory::server
