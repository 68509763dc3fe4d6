// Groups over HTTP: the derived keys, what a person sees of shared trees, where a group may be
// created, and moves that would make a cycle.

#include "sharing/share_store.h"
#include "storage/write_transaction.h"
#include "support/json_text.h"
#include "support/service_fixture.h"
#include "tasks/group_store.h"
#include "tasks/task_store.h"

#include <QTest>

using Json = nlohmann::ordered_json;
using namespace kelvory::server;

namespace {

// Linear search that returns a JSON null when no group has the id, so a caller can test is_null
// for a group that is hidden from that person.
Json byId(const Json &groups, qint64 id)
{
    for (const Json &group : groups) {
        if (group.at("id").get<qint64>() == id)
            return group;
    }
    return nullptr;
}

} // namespace

// The slots run in declaration order on one shared fixture, so each slot that creates, moves or
// renames a group undoes that change before it ends, leaving later slots with the tree built in
// initTestCase.
class GroupsTest : public QObject
{
    Q_OBJECT

private:
    // Ids of Ann's groups and the two sign-in tokens, all set in initTestCase.
    std::unique_ptr<ServiceFixture> m_service;
    QString m_ann;
    QString m_bob;
    qint64 m_work = 0;
    qint64 m_clients = 0;
    qint64 m_acme = 0;
    qint64 m_readOnly = 0;
    qint64 m_private = 0;

    // The group list as the person behind the token sees it.
    Json groups(const QString &token)
    {
        return m_service->send("GET", QStringLiteral("/api/categories/"), {}, token).json();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceFixture>();
        const qint64 ann
            = m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"), QStringLiteral("Ann"));
        const qint64 bob
            = m_service->addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"), QStringLiteral("Bob"));
        const Database &db = m_service->db();
        // All setup is written in one transaction and committed before anyone signs in.
        WriteTransaction transaction(db);
        // Ann: Work › Clients › Acme, shared with Bob (edit) at Clients; Reading shared read-only; Private.
        m_work = createGroup(db, ann, QStringLiteral("Work"), QStringLiteral("#3b82f6"));
        m_clients = createGroup(db, ann, QStringLiteral("Clients"), QStringLiteral("#10b981"), m_work);
        m_acme = createGroup(db, ann, QStringLiteral("Acme"), QStringLiteral("#f59e0b"), m_clients);
        m_readOnly = createGroup(db, ann, QStringLiteral("Reading"), QStringLiteral("#8b5cf6"));
        m_private = createGroup(db, ann, QStringLiteral("Private"), QStringLiteral("#000000"));
        acceptInvitation(
            db, bob, shareGroup(db, ann, m_clients, QStringLiteral("BOB@example.com"), QStringLiteral("write")));
        acceptInvitation(
            db, bob, shareGroup(db, ann, m_readOnly, QStringLiteral("bob@example.com"), QStringLiteral("read")));
        createTask(db, ann, TaskFields::titled(QStringLiteral("open in clients"), m_clients));
        createTask(db, ann, TaskFields::titled(QStringLiteral("open in clients too"), m_clients));
        TaskFields done = TaskFields::titled(QStringLiteral("done in clients"), m_clients);
        done.completed = true;
        createTask(db, ann, done);
        createTask(db, ann, TaskFields::titled(QStringLiteral("open in acme"), m_acme));
        transaction.commit();
        m_ann = m_service->signIn(QStringLiteral("ann"));
        m_bob = m_service->signIn(QStringLiteral("bob"));
    }

    void ownerSeesDerivedKeys()
    {
        const Json all = groups(m_ann);
        // Five groups: Work, Clients, Acme, Reading and Private.
        QCOMPARE(all.size(), std::size_t(5));
        QCOMPARE(jsonText(byId(all, m_clients)),
            jsonText(Json({ { "id", m_clients }, { "name", "Clients" }, { "color", "#10b981" }, { "todo_count", 2 },
                { "parent", m_work }, { "parent_name", "Work" }, { "access", "owner" }, { "is_shared", true },
                { "share_count", 1 }, { "owner_name", nullptr } })));
        // Below a shared group counts as shared; above it does not.
        QCOMPARE(jsonText(byId(all, m_acme).at("is_shared")), "true");
        // Acme counts as shared through Clients, but it has no share of its own, so share_count is
        // 0.
        QCOMPARE(jsonText(byId(all, m_acme).at("share_count")), "0");
        QCOMPARE(jsonText(byId(all, m_work).at("is_shared")), "false");
        // Work holds no tasks directly, and its children's tasks do not add up into it.
        QCOMPARE(jsonText(byId(all, m_work).at("todo_count")), "0");
    }

    void sharedPersonSeesTheSharedTreeOnly()
    {
        const Json all = groups(m_bob);
        // Bob sees Clients, Acme below it, and Reading.
        QCOMPARE(all.size(), std::size_t(3));
        const Json clients = byId(all, m_clients);
        QCOMPARE(jsonText(clients.at("access")), "write");
        QCOMPARE(jsonText(clients.at("owner_name")), "Ann");
        // Work is not shared with Bob: neither its id nor its name reaches him.
        QCOMPARE(jsonText(clients.at("parent")), "null");
        QCOMPARE(jsonText(clients.at("parent_name")), "null");
        // Acme takes its access from the share on Clients, and its parent's name shows because
        // Clients is visible to Bob.
        QCOMPARE(jsonText(byId(all, m_acme).at("access")), "write");
        QCOMPARE(jsonText(byId(all, m_acme).at("parent_name")), "Clients");
        QCOMPARE(jsonText(byId(all, m_readOnly).at("access")), "read");
        QVERIFY(byId(all, m_private).is_null());
    }

    // parent is either a key for one of Ann's groups or literal JSON such as "null" or "999". A
    // group that is not shared with Bob gets the same 400 as a group that does not exist, while a
    // read-only share gets 403.
    void parentMustBeWritable_data()
    {
        QTest::addColumn<bool>("asBob");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("status");
        QTest::newRow("own top level") << false << "null" << 201;
        QTest::newRow("own group") << false << "work" << 201;
        QTest::newRow("edit share") << true << "acme" << 201;
        QTest::newRow("view-only share") << true << "reading" << 403;
        QTest::newRow("not shared with the person") << true << "private" << 400;
        QTest::newRow("no such group") << true << "999" << 400;
    }

    void parentMustBeWritable()
    {
        QFETCH(bool, asBob);
        QFETCH(QString, parent);
        QFETCH(int, status);
        const QHash<QString, qint64> ids { { "work", m_work }, { "acme", m_acme }, { "reading", m_readOnly },
            { "private", m_private } };
        // Keys become ids, and anything else goes into the body unchanged.
        const QString parentJson = ids.contains(parent) ? QString::number(ids.value(parent)) : parent;
        // "\u0023" is "#": moc misreads "#" inside raw strings.
        const Answer answer = m_service->send("POST", QStringLiteral("/api/categories/"),
            QString::fromUtf8(R"({"name":"New","color":"\u0023ABCDEF","parent":%1})").arg(parentJson).toUtf8(),
            asBob ? m_bob : m_ann);
        QCOMPARE(answer.status, status);
        if (status != 201)
            return;
        // A group made inside somebody's tree belongs to that tree's owner.
        QCOMPARE(jsonText(answer.json().at("color")), "#abcdef");
        QCOMPARE(jsonText(answer.json().at("access")), asBob ? "write" : "owner");
        QCOMPARE(jsonText(answer.json().at("owner_name")), asBob ? "Ann" : "null");
        // Removes the new group so that later slots see the tree from initTestCase.
        m_service->db().run(
            QStringLiteral("DELETE FROM categories WHERE id = ?"), { answer.json().at("id").get<qint64>() });
    }

    // Each body is wrong in one field only; the 400 answer must carry that field as a key. The
    // colour must be a six-digit hex value, and parent must be a number, not a string.
    void refusesInvalidGroups_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("field");
        QTest::newRow("no name") << QByteArray(R"({"color":"\u0023000000"})") << "name";
        QTest::newRow("blank name") << QByteArray(R"({"name":"  "})") << "name";
        QTest::newRow("colour word") << QByteArray(R"({"name":"A","color":"teal"})") << "color";
        QTest::newRow("short colour") << QByteArray(R"({"name":"A","color":"\u0023abc"})") << "color";
        QTest::newRow("parent as text") << QByteArray(R"({"name":"A","parent":"1"})") << "parent";
    }

    void refusesInvalidGroups()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, field);
        const Answer answer = m_service->send("POST", QStringLiteral("/api/categories/"), body, m_ann);
        QCOMPARE(answer.status, 400);
        // On failure, prints the answer body.
        QVERIFY2(answer.json().contains(field.toStdString()), answer.body.constData());
    }

    // Moving Work below itself, its child or its grandchild would make a cycle and gets 400;
    // moving Acme below Private, in another tree, is allowed.
    void refusesAParentCycle_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("status");
        QTest::newRow("itself") << "work"
                                << "work" << 400;
        QTest::newRow("its child") << "work"
                                   << "clients" << 400;
        QTest::newRow("its grandchild") << "work"
                                        << "acme" << 400;
        QTest::newRow("a sibling tree") << "acme"
                                        << "private" << 200;
    }

    void refusesAParentCycle()
    {
        QFETCH(QString, group);
        QFETCH(QString, parent);
        QFETCH(int, status);
        const QHash<QString, qint64> ids { { "work", m_work }, { "clients", m_clients }, { "acme", m_acme },
            { "private", m_private } };
        const Answer answer = m_service->send("PATCH", QStringLiteral("/api/categories/%1/").arg(ids.value(group)),
            QString::fromUtf8(R"({"parent":%1})").arg(ids.value(parent)).toUtf8(), m_ann);
        QCOMPARE(answer.status, status);
        if (status == 400)
            QVERIFY(answer.json().contains("parent"));
        // Puts Acme back under Clients after every row; this undoes the allowed move, and the
        // refused rows change nothing.
        m_service->db().run(QStringLiteral("UPDATE categories SET parent_id = ? WHERE id = ?"), { m_clients, m_acme });
    }

    void onlyTheOwnerChangesAGroup()
    {
        const QString path = QStringLiteral("/api/categories/%1/").arg(m_clients);
        // Bob's write share does not let him rename the shared group.
        QCOMPARE(m_service->send("PATCH", path, R"({"name":"Mine now"})", m_bob).status, 403);
        const Answer renamed = m_service->send("PATCH", path, R"({"name":"Customers"})", m_ann);
        QCOMPARE(renamed.status, 200);
        QCOMPARE(jsonText(renamed.json().at("name")), "Customers");
        // A PATCH that names only the name keeps the parent.
        QCOMPARE(jsonText(renamed.json().at("parent")), QString::number(m_work));
        QCOMPARE(jsonText(m_service->send("GET", path, {}, m_bob).json().at("name")), "Customers");
        // Restores the name for any slot that runs later.
        m_service->send("PATCH", path, R"({"name":"Clients"})", m_ann);
    }
};

QTEST_GUILESS_MAIN(GroupsTest)
#include "test_groups.moc"
