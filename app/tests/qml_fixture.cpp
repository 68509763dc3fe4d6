#include "qml_fixture.h"

#include <QJsonDocument>

QmlFixture::QmlFixture() :
    m_api(&m_network, &m_secureStore, m_server.base()), m_settings(&m_sharedStore),
    m_app(std::make_unique<KelvoryApp>(&m_api, &m_settings))
{
    connect(&m_server, &RecordingServer::requestReceived, this, &QmlFixture::requestCountChanged);
}

QmlFixture::~QmlFixture() = default;

void QmlFixture::answerSignIn(int status, const QString &body)
{
    m_server.clearRoutes();
    m_server.on("GET", "/api/auth/me/",
                RecordingServer::Response(200, R"({"id":1,"email":"ann@example.com","username":"ann","name":"Ann Lee"})"));
    m_server.on("POST", "/api/token/password/", RecordingServer::Response(status, body.toUtf8()));
}

QVariantMap QmlFixture::lastBody() const
{
    const auto requests = m_server.requests();
    if (requests.isEmpty())
        return {};
    return QJsonDocument::fromJson(requests.last().body).toVariant().toMap();
}
