// Two kelvory-server processes on one database, as behind a load balancer: they start together on
// an empty database, and what one writes or revokes holds on the other at once; a URL feed is fetched
// once while both run.

#include "accounts/accounts.h"
#include "calendar/calendar_feed_store.h"
#include "calendar/feed_settings.h"
#include "storage/database.h"
#include "storage/write_transaction.h"
#include "support/calendar_host.h"
#include "support/scratch_database.h"
#include "support/service_process.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kelvory::server;

class TwoInstancesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScratchDatabase m_scratch { m_dir.path() };
    std::unique_ptr<ServiceProcess> m_one;
    std::unique_ptr<ServiceProcess> m_other;
    std::unique_ptr<Database> m_db;
    qint64 m_annId = 0;

    QString signIn(ServiceProcess &service)
    {
        const Answer answer = service.send("POST", QStringLiteral("/api/token/password/"),
            ServiceFixture::signInBody(QStringLiteral("ann"), QStringLiteral("correct horse")));
        if (answer.status != 200)
            throw std::runtime_error("sign-in refused");
        return QString::fromStdString(answer.json().at("token").get<std::string>());
    }

    static std::string title(const Answer &task) { return task.json().at("title").get<std::string>(); }

private Q_SLOTS:
    // Both create the tables or find them made: were both to migrate, one would fail on a table the
    // other had just made.
    void initTestCase()
    {
        m_one = std::make_unique<ServiceProcess>(m_scratch.commandLine());
        m_other = std::make_unique<ServiceProcess>(m_scratch.commandLine());
        QVERIFY2(m_one->waitUntilServing(), m_one->errors().constData());
        QVERIFY2(m_other->waitUntilServing(), m_other->errors().constData());
        QCOMPARE(m_one->send("GET", QStringLiteral("/api/health/")).status, 200);
        QCOMPARE(m_other->send("GET", QStringLiteral("/api/health/")).status, 200);
        m_db = Database::open(m_scratch.address());
        m_annId = createUser(
            *m_db, QStringLiteral("ann@example.com"), QStringLiteral("ann"), {}, QStringLiteral("correct horse"));
    }

    void taskWrittenOnOneIsReadOnTheOther()
    {
        const QString token = signIn(*m_one);
        const Answer created = m_one->send("POST", QStringLiteral("/api/todos/"), R"({"title":"Photos"})", token);
        QCOMPARE(created.status, 201);
        const QString path = QStringLiteral("/api/todos/%1/").arg(created.json().at("id").get<qint64>());
        const Answer read = m_other->send("GET", path, {}, token);
        QCOMPARE(read.status, 200);
        QCOMPARE(title(read), "Photos");

        QCOMPARE(m_other->send("PATCH", path, R"({"title":"Prints"})", token).status, 200);
        QCOMPARE(title(m_one->send("GET", path, {}, token)), "Prints");
    }

    // The key that signs link addresses is one for both.
    void publicLinkMadeOnOneOpensOnTheOther()
    {
        const QString token = signIn(*m_one);
        const Answer task = m_one->send("POST", QStringLiteral("/api/todos/"), R"({"title":"Shown"})", token);
        const Answer link = m_one->send("POST", QStringLiteral("/api/public-links/"),
            QStringLiteral(R"({"todo":%1})").arg(task.json().at("id").get<qint64>()).toUtf8(), token);
        QCOMPARE(link.status, 201);
        const QString address = QUrl(QString::fromStdString(link.json().at("url").get<std::string>()))
                                    .toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        QCOMPARE(m_other->send("GET", address).status, 200);

        QCOMPARE(m_other
                     ->send("DELETE", QStringLiteral("/api/public-links/%1/").arg(link.json().at("id").get<qint64>()),
                         {}, token)
                     .status,
            204);
        QCOMPARE(m_one->send("GET", address).status, 404);
    }

    void tokenSignedOutOnOneIsRefusedByTheOther()
    {
        const QString token = signIn(*m_one);
        QCOMPARE(m_other->send("GET", QStringLiteral("/api/auth/me/"), {}, token).status, 200);
        QCOMPARE(m_one->send("POST", QStringLiteral("/api/sign-out/"), {}, token).status, 204);
        QCOMPARE(m_other->send("GET", QStringLiteral("/api/auth/me/"), {}, token).status, 401);
    }

    // Each instance fetches the URL feeds when it starts; of two starting together, one does, and the
    // other finds it being fetched or fetched just now.
    void urlFeedIsFetchedOnceWhileBothRun()
    {
        CalendarHost host;
        host.serve("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:one@test\r\nSUMMARY:Standup\r\n"
                   "DTSTART:20250304T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        {
            WriteTransaction transaction(*m_db);
            insertCalendarFeed(*m_db, m_annId, checkedFeedSettings(QStringLiteral("Team"), std::nullopt, host.url()));
            transaction.commit();
        }
        ServiceProcess first(m_scratch.commandLine());
        ServiceProcess second(m_scratch.commandLine());
        QVERIFY2(first.waitUntilServing(), first.errors().constData());
        QVERIFY2(second.waitUntilServing(), second.errors().constData());
        QVERIFY(QTest::qWaitFor([&] { return host.requests() > 0; }, 20000));
        // Time for a second fetch to arrive, were one on its way.
        QTest::qWait(1000);
        QCOMPARE(host.requests(), 1);
    }
};

QTEST_GUILESS_MAIN(TwoInstancesTest)
#include "test_two_instances.moc"
