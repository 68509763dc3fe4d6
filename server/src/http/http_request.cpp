/*
 * Reads parts of an incoming request: a JSON object body, a bearer token, the client address and
 * form fields. Each function works on the request alone and keeps no state; jsonObjectBody reports
 * bad input by throwing HttpError, the others by empty results.
 */
#include "http/http_request.h"

#include "http/http_error.h"

#include <QUrl>

namespace kelvory::server {

nlohmann::ordered_json jsonObjectBody(const QHttpServerRequest &request)
{
    const QByteArray body = request.body();
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw, which the
    // next check turns into a 400.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded())
        throw HttpError(StatusCode::BadRequest, QStringLiteral("The request body is not valid JSON."));
    if (!json.is_object())
        throw HttpError(StatusCode::BadRequest, QStringLiteral("The request body must be a JSON object."));
    return json;
}

std::optional<QString> bearerToken(const QHttpServerRequest &request)
{
    // Only the first Authorization header found is read; any later one is ignored.
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            return bearerTokenFrom(value);
    }
    return std::nullopt;
}

std::optional<QString> bearerTokenFrom(const QByteArray &authorization)
{
    const QList<QByteArray> parts = authorization.trimmed().split(' ');
    // An empty header splits into one empty part and fails the scheme check. "Bearer  a" (two
    // spaces) splits into three parts and yields an empty token.
    if (parts.isEmpty() || parts.first().compare("Bearer", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Exactly one token after the scheme; anything else is a malformed header.
    return parts.size() == 2 ? QString::fromLatin1(parts.at(1)) : QString();
}

QHostAddress clientAddress(const QHttpServerRequest &request)
{
    const QHostAddress address = request.remoteAddress();
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4) : address;
}

QHash<QString, QString> formFields(const QHttpServerRequest &request)
{
    QHash<QString, QString> fields;
    for (const QByteArray &pair : request.body().split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        // '+' becomes a space before percent-decoding, so a literal plus must be sent as %2B:
        // "a+b%2Bc" decodes to "a b+c".
        auto decode = [](QByteArray text) { return QUrl::fromPercentEncoding(text.replace('+', ' ')); };
        if (equals < 0)
            fields.insert(decode(pair), QString());
        else
            fields.insert(decode(pair.left(equals)), decode(pair.mid(equals + 1)));
    }
    return fields;
}

} // namespace kelvory::server
