// The description at /api/openapi.json names exactly the routes the service has, each with its
// methods.

#include "support/service_fixture.h"

#include <QTest>

// Checks the service's published OpenAPI description against its live router: it fetches the JSON
// description, turns each documented path and method into a route string, and requires that set to
// equal the router's own route list exactly, so any undocumented or stale route fails the test.
class OpenApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describesEveryRouteAndNothingElse()
    {
        ServiceFixture service;
        const Answer answer = service.send("GET", QStringLiteral("/api/openapi.json"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.header("Content-Type"), QByteArray("application/json"));
        const nlohmann::ordered_json description = answer.json();
        QVERIFY(description.at("openapi").get<std::string>().starts_with("3."));

        QStringList described;
        for (const auto &[path, operations] : description.at("paths").items()) {
            for (const auto &[method, operation] : operations.items()) {
                QVERIFY2(operation.contains("responses"), path.c_str());
                // Each entry becomes "METHOD path" with "{id}" rewritten as "<id>", so "get" on
                // "/api/categories/{id}/" becomes "GET /api/categories/<id>/", which is the form
                // the router's list is expected to use.
                described.append(QString::fromStdString(method).toUpper() + QLatin1Char(' ')
                    + QString::fromStdString(path).replace(QLatin1String("{id}"), QLatin1String("<id>")));
            }
        }
        QStringList routes = service.server().router().routes();
        // Both lists are sorted before comparing, so the order of keys in the JSON does not
        // matter, but a duplicate on either side still fails.
        described.sort();
        routes.sort();
        QCOMPARE(described, routes);
    }
};

QTEST_GUILESS_MAIN(OpenApiTest)
#include "test_openapi.moc"
