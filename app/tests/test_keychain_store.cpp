#include "await_task.h"
#include "platform/keychain_secure_store.h"

#include <QTest>
#include <QUuid>

// The desktop store against the real keyring (in CI: a private session bus with an unlocked
// keyring, see scripts/run-tests).
class TestKeychainStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesReadsAndRemoves();

private:
    KeychainSecureStore m_store;
};

void TestKeychainStore::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("No D-Bus session bus, so no keyring to store in: run under scripts/run-tests.");
}

void TestKeychainStore::writesReadsAndRemoves()
{
    const QString key = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    QCOMPARE(awaitTask(m_store.read(key)), std::nullopt);
    awaitTask(m_store.write(key, QStringLiteral("first")));
    awaitTask(m_store.write(key, QStringLiteral("Zoë's token")));
    QCOMPARE(awaitTask(m_store.read(key)), std::optional<QString>(QStringLiteral("Zoë's token")));

    awaitTask(m_store.remove(key));
    QCOMPARE(awaitTask(m_store.read(key)), std::nullopt);
    // Removing an absent entry is not a failure.
    awaitTask(m_store.remove(key));
}

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "test_keychain_store.moc"
