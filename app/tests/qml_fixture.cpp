/*
 * Drives the application root for Qt Quick tests: the constructor points the API client at the
 * recording server and in-memory stores, and the invokable helpers set answers, read back recorded
 * requests and inspect stored settings. Answers given by answer() pile up per method and path
 * until reset() or answerSignIn() clears them.
 */
#include "qml_fixture.h"

#include "models/json_document.h"
#include "providers/todo_provider.h"

#include <QJsonDocument>
#include <QTest>

// Members start in declaration order, so the server already listens when its base() is read, and
// the app comes last because it takes the client and settings.
QmlFixture::QmlFixture() :
    m_api(&m_network, &m_secureStore, m_server.base()), m_settings(&m_sharedStore),
    m_app(std::make_unique<KelvoryApp>(&m_api, &m_settings))
{
    // Each recorded request changes requestCount, so QML bindings on it are told.
    connect(&m_server, &RecordingServer::requestReceived, this, &QmlFixture::requestCountChanged);
}

QmlFixture::~QmlFixture() = default;

void QmlFixture::answerSignIn(int status, const QString &body)
{
    // Clearing first leaves exactly one answer per route, which then repeats for every sign-in
    // attempt.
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
    // No request, or a body that is not a JSON object, gives an empty map.
    return QJsonDocument::fromJson(requests.last().body).toVariant().toMap();
}

void QmlFixture::settle()
{
    m_server.release();
    // Waiting lets the released replies travel and the client's callbacks run before the test goes
    // on.
    QTest::qWait(300);
}

void QmlFixture::reset()
{
    m_server.clearRoutes();
    m_server.clearRequests();
    m_app->todos()->forgetLoaded();
    m_app->todos()->setFilter(TodoFilter::All);
    setScreenReaderActive(false);
}

void QmlFixture::answer(const QString &method, const QString &path, int status, const QString &body)
{
    // Each call queues one more answer for this route; answers are used in turn and the last one
    // repeats.
    m_server.on(method.toUtf8(), path, RecordingServer::Response(status, body.toUtf8()));
}

void QmlFixture::serveLists(const QString &todos, const QString &categories, const QString &invitations)
{
    answer(QStringLiteral("GET"), QStringLiteral("/api/todos/"), 200, todos);
    answer(QStringLiteral("GET"), QStringLiteral("/api/categories/"), 200, categories);
    answer(QStringLiteral("GET"), QStringLiteral("/api/invitations/"), 200, invitations);
}

QStringList QmlFixture::requestLog() const
{
    QStringList log;
    for (const RecordingServer::Request &request : m_server.requests())
        log.append(QString::fromUtf8(request.method) + QLatin1Char(' ') + request.path);
    return log;
}

Todo QmlFixture::todo(const QString &json) const
{
    return Todo::fromJson(JsonDocument::parse(json.toUtf8()).root());
}

QString QmlFixture::storedText(const QString &key)
{
    return m_sharedStore.readText(key).value_or(QString());
}

QVariant QmlFixture::storedValue(const QString &key)
{
    // The in-memory store keeps each entry's type; only the read of that type succeeds.
    try {
        if (const auto value = m_sharedStore.readBool(key))
            return *value;
        return {};
    } catch (const SharedStoreError &) {
    }
    // An empty bool read already returned undefined, so this read and the text read run only for
    // an entry kept as another type.
    try {
        if (const auto value = m_sharedStore.readInt(key))
            return *value;
    } catch (const SharedStoreError &) {
    }
    return m_sharedStore.readText(key).value_or(QString());
}
