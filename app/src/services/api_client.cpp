/*
 * Sends the app's HTTP requests to the service and turns each reply into parsed JSON, raw bytes or
 * an exception; it also keeps the session's tokens in memory and in the secure store. Every
 * request is built by _request and gets a bearer token from _authorize only when its URL has the
 * configured origin's scheme, host and port. It is then awaited through _finish, which throws
 * NetworkError when no complete HTTP answer came. A 401 to a request that carried the current
 * token clears the tokens, and after that _decode throws ApiException for any non-2xx status. When
 * stored tokens cannot be removed, a SHA-256 hash of the ended token goes to the shared store so
 * loadTokens can recognise and clear that session at the next start.
 */
#include "services/api_client.h"

#include "logging.h"
#include "models/json_read.h"
#include "platform/shared_store.h"
#include "services/api_exception.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

// Secure-store keys for the current tokens. The two after them are older names, read only when
// both current keys are empty and then moved over by _adoptLegacyTokens.
const QString accessKey = QStringLiteral("kelvory_access");
const QString refreshKey = QStringLiteral("kelvory_refresh");
const QString legacyAccessKey = QStringLiteral("quenby_access");
const QString legacyRefreshKey = QStringLiteral("quenby_refresh");
// Shared-store entry holding the hash of a session token that was ended but not removed.
const QString endedSessionKey = QStringLiteral("ended_session");

// clearTokens tries removal this many times with removeRetryPause between tries. Three failures
// cost two pauses, about 400 ms, before it falls back to the ended-session mark.
constexpr int removeAttempts = 3;
constexpr std::chrono::milliseconds removeRetryPause { 200 };

const QByteArray jsonType = QByteArrayLiteral("application/json");

int defaultPort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Whether the reply carries a complete HTTP answer (any status, refusals included) rather
// than a failure of the transfer itself.
bool isAnswer(const QNetworkReply &reply)
{
    // Without a status code no HTTP answer arrived at all. Qt also reports 4xx and 5xx statuses
    // through error codes; those ranges still count as answers so that _decode can read the
    // service's message.
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int error = reply.error();
    return error == QNetworkReply::NoError
        // A redirect to another origin is not followed; its 3xx answer stands.
        || error == QNetworkReply::InsecureRedirectError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

int statusOf(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

struct ContentType
{
    QByteArray mediaType;
    std::optional<QByteArray> charset;
};

// Splits on ';'. The first field, trimmed and lowercased, is the media type. A charset parameter,
// matched without case, keeps its value with one pair of quotes removed, and a later one overrides
// an earlier. For example, 'Application/JSON; Charset="ISO-8859-1"' gives application/json and
// ISO-8859-1.
ContentType parseContentType(const QByteArray &header)
{
    ContentType type;
    const QList<QByteArray> fields = header.split(';');
    type.mediaType = fields.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QByteArray field = fields[i].trimmed();
        const qsizetype equals = field.indexOf('=');
        if (equals < 0 || field.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = field.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        type.charset = value;
    }
    return type;
}

// The answer's body as UTF-8 text: UTF-8 for application/json without a charset, the named
// charset when there is one, Latin-1 otherwise (also when there is no content type).
QByteArray answerText(QNetworkReply &reply)
{
    const QByteArray body = reply.readAll();
    const ContentType type = parseContentType(reply.rawHeader("Content-Type"));
    // The media type must equal application/json exactly, so application/problem+json without a
    // charset is read as Latin-1. Latin-1 maps every byte and cannot fail.
    if (!type.charset)
        return type.mediaType == jsonType ? body : QString::fromLatin1(body).toUtf8();
    const QByteArray charset = type.charset->toLower();
    // UTF-8 goes to the parser as it is; the parser rejects malformed UTF-8.
    if (charset == "utf-8" || charset == "utf8")
        return body;
    // An encoding Qt cannot decode, or bytes invalid in it, raises FormatError instead of passing
    // garbled text to the parser.
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw FormatError("the answer names an unknown charset: " + charset.toStdString());
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw FormatError("the answer is not valid " + charset.toStdString() + " text");
    return text.toUtf8();
}

// A file name for a multipart header: quotes and line breaks are percent-escaped so the
// name cannot end the header early.
QByteArray headerFileName(const QString &filename)
{
    QByteArray name = filename.toUtf8();
    name.replace("\r\n", "%0D%0A").replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return name;
}

// What the ended-session mark holds: a one-way hash, so the token itself is never written there.
QString endedMark(const QString &access)
{
    return QString::fromLatin1(QCryptographicHash::hash(access.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

// Destroying a Reply schedules deletion of its QNetworkReply through the event loop; this also
// frees the multipart body that upload parents to the reply.
void ApiClient::ReplyDeleter::operator()(QNetworkReply *reply) const
{
    reply->deleteLater();
}

ApiClient::ApiClient(
    QNetworkAccessManager *client, SecureStore *store, const QString &apiBase, SharedStore *sessionMarks) :
    m_client(client), m_store(store), m_sessionMarks(sessionMarks), m_apiBase(apiBase), m_origin(apiBase)
{
}

QCoro::Task<JsonDocument> ApiClient::get(QString path)
{
    return _send(QStringLiteral("GET"), std::move(path), false, true, std::nullopt);
}

// Conditional GET: the held version goes out as If-None-Match, and a 304 returns no document with
// the same version, so the caller keeps its list. With known empty, no header is sent, so a 304
// would go through _decode and throw. Otherwise it returns the new body with its ETag, which is
// empty when the service sends none.
QCoro::Task<ApiClient::Versioned> ApiClient::getIfChanged(QString path, QByteArray known)
{
    QNetworkRequest request = _request(_uri(path, false));
    request.setHeader(QNetworkRequest::ContentTypeHeader, jsonType);
    const std::optional<QString> sentToken = _authorize(request, true);
    if (!known.isEmpty())
        request.setRawHeader("If-None-Match", known);
    const Reply reply = co_await _finish(m_client->get(request));
    co_await _forgetRefusedToken(*reply, sentToken);
    if (!known.isEmpty() && statusOf(*reply) == 304)
        co_return Versioned { std::nullopt, known };
    JsonDocument answer = _decode(*reply);
    co_return Versioned { std::move(answer), reply->rawHeader("ETag") };
}

QCoro::Task<JsonDocument> ApiClient::post(QString path, Body body)
{
    return _send(QStringLiteral("POST"), std::move(path), false, true, std::move(body));
}

QCoro::Task<JsonDocument> ApiClient::patch(QString path, nlohmann::ordered_json body)
{
    return _send(QStringLiteral("PATCH"), std::move(path), false, true, std::move(body));
}

QCoro::Task<JsonDocument> ApiClient::del(QString path)
{
    return _send(QStringLiteral("DELETE"), std::move(path), false, true, std::nullopt);
}

QCoro::Task<JsonDocument> ApiClient::postAccount(QString path, bool auth, Body body)
{
    return _send(QStringLiteral("POST"), std::move(path), true, auth, std::move(body));
}

QCoro::Task<JsonDocument> ApiClient::upload(QString path, QByteArray bytes, QString filename)
{
    QNetworkRequest request = _request(_uri(path, false));
    const auto sentToken = _authorize(request, true);

    // The multipart body starts without a parent and is parented to the reply once that exists, so
    // it lives exactly as long as the transfer.
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QByteArray("form-data; name=\"file\"; filename=\"" + headerFileName(filename) + '"'));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    part.setBody(bytes);
    multiPart->append(part);

    QNetworkReply *pending = m_client->post(request, multiPart);
    multiPart->setParent(pending);
    const Reply reply = co_await _finish(pending);
    co_await _forgetRefusedToken(*reply, sentToken);
    co_return _decode(*reply);
}

// The body is raw bytes, not JSON, so the status is checked here with a fixed message instead of
// through _decode.
QCoro::Task<QByteArray> ApiClient::fetchBytes(QUrl url)
{
    QNetworkRequest request = _request(url);
    const auto sentToken = _authorize(request, true);
    const Reply reply = co_await _finish(m_client->get(request));
    co_await _forgetRefusedToken(*reply, sentToken);
    const int status = statusOf(*reply);
    if (status < 200 || status > 299)
        throw ApiException(status, QStringLiteral("Could not fetch that file."));
    co_return reply->readAll();
}

// The refused token is cleared before decoding because _decode throws on a 401, which would
// otherwise skip the clearing.
QCoro::Task<JsonDocument> ApiClient::_send(QString method, QString path, bool account, bool auth, Body body)
{
    const Answer answer = co_await _dispatch(std::move(method), std::move(path), account, auth, std::move(body));
    co_await _forgetRefusedToken(*answer.reply, answer.sentToken);
    co_return _decode(*answer.reply);
}

QCoro::Task<ApiClient::Answer> ApiClient::_dispatch(QString method, QString path, bool account, bool auth, Body body)
{
    QNetworkRequest request = _request(_uri(path, account));
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, body ? QByteArrayLiteral("application/json; charset=utf-8") : jsonType);
    Answer answer;
    answer.sentToken = _authorize(request, auth);

    const QByteArray data = body ? QByteArray::fromStdString(body->dump()) : QByteArray();
    QNetworkReply *pending = nullptr;
    // Any method not named here is sent as GET. PATCH and DELETE carry data only when a body was
    // given.
    if (method == QLatin1String("POST"))
        pending = m_client->post(request, data);
    else if (method == QLatin1String("PATCH") || method == QLatin1String("DELETE"))
        pending = body ? m_client->sendCustomRequest(request, method.toLatin1(), data)
                       : m_client->sendCustomRequest(request, method.toLatin1());
    else
        pending = m_client->get(request);
    answer.reply = co_await _finish(pending);
    co_return answer;
}

QUrl ApiClient::_uri(const QString &path, bool account) const
{
    return QUrl((account ? accountUrl() : apiUrl()) + path);
}

QNetworkRequest ApiClient::_request(const QUrl &url) const
{
    QNetworkRequest request(url);
    // Redirects are followed only within the origin the request went to, so a token never
    // travels to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(m_transferTimeout);
    return request;
}

std::optional<QString> ApiClient::_authorize(QNetworkRequest &request, bool auth) const
{
    // Returns the token as sent so the 401 handling can tell whether the current token was the one
    // refused. A URL on another origin, as fetchBytes may get, carries none.
    if (!auth || !m_accessToken || !sameOrigin(request.url()))
        return std::nullopt;
    request.setRawHeader("Authorization", "Bearer " + m_accessToken->toUtf8());
    return m_accessToken;
}

bool ApiClient::sameOrigin(const QUrl &url) const
{
    return url.scheme().compare(m_origin.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(m_origin.host(), Qt::CaseInsensitive) == 0 && defaultPort(url) == defaultPort(m_origin);
}

QCoro::Task<ApiClient::Reply> ApiClient::_finish(QNetworkReply *pending)
{
    Reply reply(pending);
    co_await reply.get();
    if (!isAnswer(*reply))
        throw NetworkError(reply->errorString().toStdString());
    co_return reply;
}

QCoro::Task<> ApiClient::_forgetRefusedToken(const QNetworkReply &reply, const std::optional<QString> &sentToken)
{
    // Only the token the request carried is forgotten: a refusal of an earlier session's
    // token must not end a session begun while the request was under way.
    if (statusOf(reply) == 401 && sentToken && m_accessToken == sentToken)
        co_await clearTokens();
}

JsonDocument ApiClient::_decode(QNetworkReply &reply)
{
    // The body is parsed before the status is checked so that an error answer's JSON can supply
    // the message.
    const JsonDocument json = JsonDocument::parse(answerText(reply));
    const int status = statusOf(reply);
    if (status >= 200 && status <= 299)
        return json;
    throw ApiException(status, _errorMessage(status, json));
}

QString ApiClient::_errorMessage(int status, const JsonDocument &json)
{
    // The message is the detail field if there is one. Otherwise it is taken from the first field,
    // in order, that is a string or a non-empty array, using the array's first element;
    // {"name":["Too long."]} gives "Too long.". Failing all that, a 401 gets the session text and
    // any other status gets a generic text with the code.
    simdjson::dom::object map;
    if (json.hasValue() && json.root().get_object().get(map) == simdjson::SUCCESS) {
        if (const auto detail = json::optionalValue(map, "detail"))
            return json::asText(*detail);
        for (const auto field : map) {
            std::string_view text;
            if (field.value.get_string().get(text) == simdjson::SUCCESS)
                return json::toQString(text);
            simdjson::dom::array list;
            if (field.value.get_array().get(list) == simdjson::SUCCESS && list.size() > 0)
                return json::asText(list.at(0).value_unsafe());
        }
    }
    if (status == 401)
        return QStringLiteral("Your session expired. Please log in again.");
    return QStringLiteral("Something went wrong (HTTP %1).").arg(status);
}

// The token is in memory before the write, so a failing store still leaves this run signed in.
// Only the access key is written; the refresh token is left as it is.
QCoro::Task<> ApiClient::saveTokens(QString access)
{
    m_accessToken = access;
    try {
        co_await m_store->write(accessKey, access);
    } catch (const SecureStoreError &error) {
        qCWarning(lcApi).noquote() << "Could not store the session; it will not be remembered after this run:"
                                   << error.what();
    }
}

QCoro::Task<> ApiClient::loadTokens()
{
    try {
        m_accessToken = co_await m_store->read(accessKey);
        m_refreshToken = co_await m_store->read(refreshKey);
        if (!m_accessToken && !m_refreshToken)
            co_await _adoptLegacyTokens();
    } catch (const SecureStoreError &error) {
        // Any read failure forgets both tokens, so a half-read session never starts.
        m_accessToken.reset();
        m_refreshToken.reset();
        qCWarning(lcApi).noquote() << "Could not read the stored session:" << error.what();
    }
    // A token whose hash matches the mark was signed out in a run that could not delete it;
    // clearing again retries the removal.
    if (m_accessToken && _isEnded(*m_accessToken)) {
        qCInfo(lcApi) << "The stored session was ended earlier; removing it again.";
        co_await clearTokens();
    }
}

QCoro::Task<> ApiClient::_adoptLegacyTokens()
{
    const std::optional<QString> access = co_await m_store->read(legacyAccessKey);
    const std::optional<QString> refresh = co_await m_store->read(legacyRefreshKey);
    if (!access && !refresh)
        co_return;
    // Each token is written under its current key before the older keys are removed, so an
    // interruption leaves it under at least one name. A store error reaches loadTokens' catch,
    // which forgets both tokens.
    if (access)
        co_await m_store->write(accessKey, *access);
    if (refresh)
        co_await m_store->write(refreshKey, *refresh);
    co_await m_store->remove(legacyAccessKey);
    co_await m_store->remove(legacyRefreshKey);
    m_accessToken = access;
    m_refreshToken = refresh;
}

QCoro::Task<> ApiClient::clearTokens()
{
    // The tokens leave memory before the awaited removal, so requests sent meanwhile carry none,
    // and a session saved meanwhile shows up as a set m_accessToken in _removeStoredTokens.
    const std::optional<QString> ended = m_accessToken;
    m_accessToken.reset();
    m_refreshToken.reset();
    const bool removed = co_await _removeStoredTokens();
    if (!ended)
        co_return;
    // If removal failed, the ended token's hash is marked so the next start clears it. If removal
    // succeeded and this token was the marked one, the mark is emptied.
    if (!removed)
        _setEndedMark(endedMark(*ended));
    else if (_isEnded(*ended))
        _setEndedMark(QString());
}

QCoro::Task<bool> ApiClient::_removeStoredTokens()
{
    const QStringList keys { accessKey, refreshKey };
    // Each attempt removes both keys again from the first. The loop returns true after a full
    // pass, or false after removeAttempts failures.
    for (int attempt = 1;; ++attempt) {
        try {
            for (const QString &key : keys)
                co_await m_store->remove(key);
            co_return true;
        } catch (const SecureStoreError &error) {
            qCWarning(lcApi).noquote() << QStringLiteral(
                "Could not remove the session from the secure store (attempt %1 of %2):")
                                              .arg(attempt)
                                              .arg(removeAttempts)
                                       << error.what();
        }
        if (attempt == removeAttempts)
            co_return false;
        co_await QCoro::sleepFor(removeRetryPause);
        // A session begun meanwhile stores its token under the same key: leave it there.
        if (m_accessToken)
            co_return false;
    }
}

bool ApiClient::_isEnded(const QString &access) const
{
    // Without a shared store, or when reading it fails, no token counts as ended, so a stored
    // token is kept.
    if (!m_sessionMarks)
        return false;
    try {
        return m_sessionMarks->readText(endedSessionKey) == endedMark(access);
    } catch (const SharedStoreError &error) {
        qCWarning(lcApi).noquote() << "Could not read the ended-session mark:" << error.what();
        return false;
    }
}

void ApiClient::_setEndedMark(const QString &mark)
{
    if (!m_sessionMarks) {
        qCWarning(lcApi) << "The ended session stays in the secure store and may be restored at the next start.";
        return;
    }
    try {
        m_sessionMarks->writeText(endedSessionKey, mark);
    } catch (const SharedStoreError &error) {
        qCWarning(lcApi).noquote() << "Could not write the ended-session mark:" << error.what();
    }
}
