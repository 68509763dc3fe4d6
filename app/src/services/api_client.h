#pragma once

#include "models/json_document.h"
#include "platform/secure_store.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class SharedStore;

// A request that got no HTTP answer: connection refused or dropped, time-out, redirect loop.
// Callers show their wording for an unreachable server.
class NetworkError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one door to the service's REST interface. Builds addresses and headers, sends the bearer
// token (only to the service's own origin), decodes JSON answers and turns every refusal into an
// ApiException. Owns the session token: in memory and in the secure store.
class ApiClient
{
public:
    using Body = std::optional<nlohmann::ordered_json>;

    // apiBase: scheme, host and port of the service, no trailing slash. sessionMarks, when
    // given, is where a session that ended but stayed in the secure store is marked as ended.
    ApiClient(
        QNetworkAccessManager *client, SecureStore *store, const QString &apiBase, SharedStore *sessionMarks = nullptr);
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    QCoro::Task<JsonDocument> get(QString path);
    // The answer of a GET and the version the service gave it (its ETag; empty without one).
    struct Versioned
    {
        std::optional<JsonDocument> answer;
        QByteArray version;
    };
    // A GET that names the version the caller holds (when `known` is not empty): no answer, and
    // the same version, when the service says it is still current (304).
    QCoro::Task<Versioned> getIfChanged(QString path, QByteArray known);
    QCoro::Task<JsonDocument> post(QString path, Body body = std::nullopt);
    QCoro::Task<JsonDocument> patch(QString path, nlohmann::ordered_json body);
    // DELETE; named del because delete is a C++ keyword.
    QCoro::Task<JsonDocument> del(QString path);
    QCoro::Task<JsonDocument> postAccount(QString path, bool auth = true, Body body = std::nullopt);
    QCoro::Task<JsonDocument> upload(QString path, QByteArray bytes, QString filename);
    QCoro::Task<QByteArray> fetchBytes(QUrl url);

    // Store failures do not escape: the token is then kept for this run only (save) or not
    // restored (load); each writes one log line. Clearing forgets the tokens in memory at once
    // and retries their removal from the store; a token that still stays there is marked as
    // ended (a hash of it, in sessionMarks), and loading never restores a token so marked: it
    // removes it again instead.
    QCoro::Task<> saveTokens(QString access);
    QCoro::Task<> loadTokens();
    QCoro::Task<> clearTokens();

    const std::optional<QString> &accessToken() const { return m_accessToken; }
    const std::optional<QString> &refreshToken() const { return m_refreshToken; }

    QString apiBase() const { return m_apiBase; }
    QString apiUrl() const { return m_apiBase + QStringLiteral("/api"); }
    QString accountUrl() const { return m_apiBase + QStringLiteral("/api"); }

    // Longest wait without any data moving before a request fails (30 s by default).
    void setTransferTimeout(int ms) { m_transferTimeout = ms; }

private:
    struct ReplyDeleter
    {
        void operator()(QNetworkReply *reply) const;
    };
    using Reply = std::unique_ptr<QNetworkReply, ReplyDeleter>;
    // A finished answer and the token its request carried, if any.
    struct Answer
    {
        Reply reply;
        std::optional<QString> sentToken;
    };

    QCoro::Task<JsonDocument> _send(QString method, QString path, bool account, bool auth, Body body);
    QCoro::Task<Answer> _dispatch(QString method, QString path, bool account, bool auth, Body body);
    QUrl _uri(const QString &path, bool account) const;
    QNetworkRequest _request(const QUrl &url) const;
    // Adds the bearer token when auth is true, a token is held and the request goes to the
    // service's own origin; returns the token added, if any.
    std::optional<QString> _authorize(QNetworkRequest &request, bool auth) const;
    // Waits for the reply; throws NetworkError when no HTTP answer came.
    static QCoro::Task<Reply> _finish(QNetworkReply *reply);
    QCoro::Task<> _forgetRefusedToken(const QNetworkReply &reply, const std::optional<QString> &sentToken);
    static JsonDocument _decode(QNetworkReply &reply);
    static QString _errorMessage(int status, const JsonDocument &json);
    QCoro::Task<> _adoptLegacyTokens();
    // Removes both stored tokens, trying a few times; false when they could not be removed.
    QCoro::Task<bool> _removeStoredTokens();
    bool _isEnded(const QString &access) const;
    void _setEndedMark(const QString &mark);

    bool sameOrigin(const QUrl &url) const;

    QNetworkAccessManager *m_client;
    SecureStore *m_store;
    SharedStore *m_sessionMarks;
    QString m_apiBase;
    QUrl m_origin;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
    int m_transferTimeout = 30000;
};
