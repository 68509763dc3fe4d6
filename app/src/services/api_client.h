#pragma once

#include "models/json_document.h"
#include "platform/secure_store.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The one door to the service's REST interface. Builds addresses and headers, sends the bearer
// token (only to the service's own origin), decodes JSON answers and turns every refusal into an
// ApiException. Owns the session token: in memory and in the secure store.
class ApiClient
{
public:
    using Body = std::optional<nlohmann::ordered_json>;

    // apiBase: scheme, host and port of the service, no trailing slash.
    ApiClient(QNetworkAccessManager *client, SecureStore *store, const QString &apiBase);
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    QCoro::Task<JsonDocument> get(QString path);
    QCoro::Task<JsonDocument> post(QString path, Body body = std::nullopt);
    QCoro::Task<JsonDocument> patch(QString path, nlohmann::ordered_json body);
    // DELETE; named del because delete is a C++ keyword.
    QCoro::Task<JsonDocument> del(QString path);
    QCoro::Task<JsonDocument> postAccount(QString path, bool auth = true, Body body = std::nullopt);
    QCoro::Task<JsonDocument> upload(QString path, QByteArray bytes, QString filename);
    QCoro::Task<QByteArray> fetchBytes(QUrl url);

    QCoro::Task<> saveTokens(QString access);
    QCoro::Task<> loadTokens();
    QCoro::Task<> clearTokens();

    const std::optional<QString> &accessToken() const { return m_accessToken; }
    const std::optional<QString> &refreshToken() const { return m_refreshToken; }

    QString apiBase() const { return m_apiBase; }
    QString apiUrl() const { return m_apiBase + QStringLiteral("/api"); }
    QString accountUrl() const { return m_apiBase + QStringLiteral("/api"); }

private:
    QCoro::Task<JsonDocument> _send(QString method, QString path, bool account, bool auth, Body body);
    QCoro::Task<QNetworkReply *> _dispatch(QString method, QString path, bool account, bool auth, Body body);
    QUrl _uri(const QString &path, bool account) const;
    void _headers(QNetworkRequest &request, bool auth) const;
    QCoro::Task<> _forgetRefusedToken(QNetworkReply *reply, bool auth);
    JsonDocument _decode(QNetworkReply *reply) const;
    static QString _errorMessage(int status, const JsonDocument &json);
    QCoro::Task<> _adoptLegacyTokens();

    bool sameOrigin(const QUrl &url) const;

    QNetworkAccessManager *m_client;
    SecureStore *m_store;
    QString m_apiBase;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
};
