#include "qml_fixture.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

// Starts every Qt Quick test with a fresh application root over a recording server.
class QmlSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_fixture = std::make_unique<QmlFixture>();
        qmlRegisterSingletonInstance("KelvoryTest", 1, 0, "Fixture", m_fixture.get());
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    void cleanupTestCase()
    {
        m_fixture->settle();
        m_fixture.reset();
    }

private:
    std::unique_ptr<QmlFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(kelvory_qml, QmlSetup)

#include "test_qml.moc"
