// Sharing with people (invitations, acceptance, revocation, invite addresses for people without an
// account) and public links (the page, its view count, rotation and switching off).

#include "sharing/share_store.h"
#include "storage/write_transaction.h"
#include "support/json_text.h"
#include "support/service_fixture.h"
#include "tasks/group_store.h"
#include "tasks/task_store.h"

#include <QTest>
#include <QUrlQuery>

using Json = nlohmann::ordered_json;
using namespace kelvory::server;

// Drives a ServiceFixture over HTTP as two accounts, Ann (the owner) and Bob. Both accounts and
// their tokens are made once in initTestCase. Before each test, init wipes groups and tasks and
// rebuilds one group of Ann's holding two tasks, so m_group and m_task hold fresh ids in every
// test. The invite helper shares that group as Ann. The tests then follow the rows through
// invitation lists, accept and decline, access changes, revocation, invite-address tokens used at
// sign-up or sign-in, and public link pages fetched without a token.
class SharingTest : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and kept for the whole run; it owns the database that every test
    // reads and writes.
    std::unique_ptr<ServiceFixture> m_service;
    // Bearer tokens from signIn, handed to send as the token argument of each request made as that
    // person.
    QString m_ann;
    QString m_bob;
    // Account ids from addUser, used where a test calls the stores directly, such as
    // acceptInvitation, instead of going through HTTP.
    qint64 m_annId = 0;
    qint64 m_bobId = 0;
    // Rebuilt by init before every test; m_task is the task whose title carries a script tag.
    qint64 m_group = 0;
    qint64 m_task = 0;

    // Forwards to the fixture with the caller's token; tests pass an empty token when fetching the
    // public link and invite pages.
    Answer send(const QByteArray &method, const QString &path, const QByteArray &body, const QString &token)
    {
        return m_service->send(method, path, body, token);
    }

    // Shares Ann's current group at the given access, "read" unless stated. It throws with the
    // answer body as its message unless the status is 201, so a failed setup ends the test instead
    // of returning an empty Json. The two-argument arg fills %1 and %2 in one pass, and the later
    // arg(m_group) fills %3.
    Json invite(const QString &email, const char *access = "read")
    {
        const Answer answer = send("POST", QStringLiteral("/api/shares/"),
            QString::fromUtf8(R"({"email":"%1","access":"%2","category":%3})")
                .arg(email, QLatin1String(access))
                .arg(m_group)
                .toUtf8(),
            m_ann);
        if (answer.status != 201)
            throw std::runtime_error(answer.body.toStdString());
        return answer.json();
    }

    // The path and query of an address the service handed out.
    static QString local(const Json &address)
    {
        const QUrl url(QString::fromStdString(address.get<std::string>()));
        return url.path() + (url.hasQuery() ? QStringLiteral("?") + url.query(QUrl::FullyEncoded) : QString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceFixture>();
        // Users are added once. init clears only groups and tasks, so these ids and names stay
        // valid in every test. "Ann Lee" returns later as from_name and owner_name.
        m_annId
            = m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"), QStringLiteral("Ann Lee"));
        m_bobId = m_service->addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"), QStringLiteral("Bob"));
        // Tokens are taken once and reused; every later request by Ann or Bob carries one of them.
        m_ann = m_service->signIn(QStringLiteral("ann"));
        m_bob = m_service->signIn(QStringLiteral("bob"));
    }

    void init()
    {
        const Database &db = m_service->db();
        // Deleting every group and task before each test means later lookups go through m_group
        // and m_task and never through fixed ids.
        db.run(QStringLiteral("DELETE FROM categories"));
        db.run(QStringLiteral("DELETE FROM todos"));
        // The group and both tasks are written under one WriteTransaction and only become visible
        // on commit.
        WriteTransaction transaction(db);
        // The group name and task title contain markup so the public page test can check escaping.
        // The second task's quoted notes serve the same purpose.
        m_group = createGroup(db, m_annId, QStringLiteral("Groceries <b>&</b>"), QStringLiteral("#10b981"));
        m_task = createTask(db, m_annId, TaskFields::titled(QStringLiteral("<script>alert('milk')</script>"), m_group));
        TaskFields done = TaskFields::titled(QStringLiteral("Bread"), m_group);
        done.notes = QStringLiteral("from the \"good\" bakery");
        // This completed task, "Bread", is the one that show_completed set to false hides from the
        // public page.
        done.completed = true;
        createTask(db, m_annId, done);
        transaction.commit();
    }

    void invitingAnAccountOffersAnInvitation()
    {
        // The address is typed in mixed case and comes back as typed. The status is "invited" and
        // person is "Bob" because an account with that address exists, and invite_url is empty
        // because no invite address is needed.
        const Json share = invite(QStringLiteral("Bob@Example.com"), "write");
        QCOMPARE(jsonText(share),
            jsonText(Json({ { "id", share.at("id") }, { "email", "Bob@Example.com" }, { "access", "write" },
                { "status", "invited" }, { "person", "Bob" }, { "invite_url", "" }, { "last_seen_at", nullptr } })));
        // A pending invitation grants nothing: Bob gets 404 for the task, the same answer as for a
        // task he cannot see at all.
        QCOMPARE(send("GET", QStringLiteral("/api/todos/%1/").arg(m_task), {}, m_bob).status, 404);

        // Bob's invitation list carries the group name raw; escaping happens only on HTML pages,
        // not in JSON.
        const Json invitations = send("GET", QStringLiteral("/api/invitations/"), {}, m_bob).json();
        QCOMPARE(jsonText(invitations),
            jsonText(Json::array(
                { Json { { "id", share.at("id") }, { "target_kind", "list" }, { "target_name", "Groceries <b>&</b>" },
                    { "access", "write" }, { "from_name", "Ann Lee" }, { "from_email", "ann@example.com" } } })));
        const QString accept = QStringLiteral("/api/invitations/%1/accept/").arg(share.at("id").get<qint64>());
        // Only the invitee can accept, so Ann gets 404. Bob's second accept also gets 404 because
        // an accepted invitation is no longer open.
        QCOMPARE(send("POST", accept, {}, m_ann).status, 404);
        QCOMPARE(send("POST", accept, {}, m_bob).status, 204);
        QCOMPARE(send("POST", accept, {}, m_bob).status, 404);

        // Once accepted, Bob lists both tasks of the group. The first entry shows write access,
        // is_shared true and Ann's display name as owner.
        const Json tasks = send("GET", QStringLiteral("/api/todos/"), {}, m_bob).json();
        QCOMPARE(tasks.size(), std::size_t(2));
        QCOMPARE(jsonText(tasks.at(0).at("access")), "write");
        QCOMPARE(jsonText(tasks.at(0).at("is_shared")), "true");
        QCOMPARE(jsonText(tasks.at(0).at("owner_name")), "Ann Lee");
        // Ann's share list now shows the share accepted, and last_seen_at, null when she invited,
        // holds a time string after Bob's requests.
        const Json shares = send("GET", QStringLiteral("/api/shares/?category=%1").arg(m_group), {}, m_ann).json();
        QCOMPARE(jsonText(shares.at(0).at("status")), "accepted");
        QVERIFY(shares.at(0).at("last_seen_at").is_string());
    }

    // Each row runs after a fresh init and a carol invite. The "twice" rows therefore hit the
    // duplicate, including with the address in another case, while "yourself" matches Ann's
    // address regardless of case. Errors come back keyed by field, each with a list of messages.
    void refusesSharingWithYourselfOrTwice_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("yourself") << "ANN@example.com"
                                  << QByteArray(R"({"email":["You cannot share with yourself."]})");
        QTest::newRow("twice") << "carol@example.com"
                               << QByteArray(R"({"email":["This is already shared with that address."]})");
        QTest::newRow("twice in another case")
            << "Carol@Example.COM" << QByteArray(R"({"email":["This is already shared with that address."]})");
        QTest::newRow("no address") << "carol" << QByteArray(R"({"email":["Enter a valid email address."]})");
    }

    void refusesSharingWithYourselfOrTwice()
    {
        QFETCH(QString, email);
        QFETCH(QByteArray, answer);
        // Carol is invited on every row so the duplicate rows have something to collide with; the
        // other two rows are refused by their own checks first.
        invite(QStringLiteral("carol@example.com"));
        const Answer refused = send("POST", QStringLiteral("/api/shares/"),
            QString::fromUtf8(R"({"email":"%1","access":"read","category":%2})").arg(email).arg(m_group).toUtf8(),
            m_ann);
        // The whole body is compared byte for byte, so key order and message text are part of what
        // is tested.
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.body, answer);
    }

    void revokedShareStopsAtTheNextRequest()
    {
        const Json share = invite(QStringLiteral("bob@example.com"), "write");
        // The invitation is accepted through the store directly, leaving HTTP for the steps under
        // test.
        QVERIFY(acceptInvitation(m_service->db(), m_bobId, share.at("id").get<qint64>()));
        const QString task = QStringLiteral("/api/todos/%1/").arg(m_task);
        // Write access lets Bob change the task.
        QCOMPARE(send("PATCH", task, R"({"completed":true})", m_bob).status, 200);
        // Ann lowers the share to read, and the answer echoes the new access.
        QCOMPARE(jsonText(send("PATCH", QStringLiteral("/api/shares/%1/").arg(share.at("id").get<qint64>()),
                     R"({"access":"read"})", m_ann)
                              .json()
                              .at("access")),
            "read");
        // Bob's very next write is refused with 403, with no new sign-in, so access is read at
        // each request.
        QCOMPARE(send("PATCH", task, R"({"completed":false})", m_bob).status, 403);
        QCOMPARE(
            send("DELETE", QStringLiteral("/api/shares/%1/").arg(share.at("id").get<qint64>()), {}, m_ann).status, 204);
        QCOMPARE(send("GET", task, {}, m_bob).status, 404);
        QVERIFY(send("GET", QStringLiteral("/api/todos/"), {}, m_bob).json().empty());
    }

    void declineRemovesTheInvitation()
    {
        const qint64 share = invite(QStringLiteral("bob@example.com")).at("id").get<qint64>();
        // Declining deletes the share rather than marking it: it leaves Bob's invitation list and
        // Ann's share list alike.
        QCOMPARE(send("POST", QStringLiteral("/api/invitations/%1/decline/").arg(share), {}, m_bob).status, 204);
        QVERIFY(send("GET", QStringLiteral("/api/invitations/"), {}, m_bob).json().empty());
        QVERIFY(send("GET", QStringLiteral("/api/shares/?category=%1").arg(m_group), {}, m_ann).json().empty());
    }

    void waitingShareGoesToTheAccountMadeFromItsInviteAddress()
    {
        // No account holds this address, so the share waits and invite_url carries a token in its
        // "invite" query item.
        const Json share = invite(QStringLiteral("dora@example.com"));
        QCOMPARE(jsonText(share.at("status")), "waiting");
        const QString inviteUrl = QString::fromStdString(share.at("invite_url").get<std::string>());
        QVERIFY2(inviteUrl.startsWith(QStringLiteral("http://127.0.0.1:%1/?invite=").arg(m_service->port())),
            qPrintable(inviteUrl));
        const QString token = QUrlQuery(QUrl(inviteUrl)).queryItemValue(QStringLiteral("invite"));

        // The invite page is fetched without a token and embeds the token in a hidden form field
        // named "invite".
        const Answer page = send("GET", local(share.at("invite_url")), {}, {});
        QVERIFY(page.body.contains(QStringLiteral("name=\"invite\" value=\"%1\"").arg(token).toUtf8()));
        // A forged token takes nothing over; the real one does, whatever address the account uses.
        auto signUp = [&](const QByteArray &name, const QString &invite) {
            const QByteArray form = "email=" + name + "%40example.org&username=" + name
                + "&password=correct+horse&invite=" + QUrl::toPercentEncoding(invite);
            return m_service->send("POST", QStringLiteral("/"), form, {}, "application/x-www-form-urlencoded");
        };
        // The forged token is the real one with its last two characters replaced by "xx". Its
        // status is not checked; only the share still waiting and mallory's empty invitation list
        // below count.
        signUp("mallory", token.left(token.size() - 2) + QStringLiteral("xx"));
        QCOMPARE(jsonText(send("GET", QStringLiteral("/api/shares/?category=%1").arg(m_group), {}, m_ann)
                              .json()
                              .at(0)
                              .at("status")),
            "waiting");
        // The real token attaches the share to the new account as one invitation, which Dora still
        // has to accept.
        QCOMPARE(signUp("dora", token).status, 200);
        const QString dora = m_service->signIn(QStringLiteral("dora"));
        QCOMPARE(send("GET", QStringLiteral("/api/invitations/"), {}, dora).json().size(), std::size_t(1));
        // Mallory's account was made, since signIn works, but holds no invitation.
        QVERIFY(send("GET", QStringLiteral("/api/invitations/"), {}, m_service->signIn(QStringLiteral("mallory")))
                    .json()
                    .empty());
    }

    // The service verifies no e-mail address, so holding the invited address claims nothing: not by
    // signing up with it, nor by changing one's profile to it.
    void waitingShareIsNotClaimedByHoldingItsAddress()
    {
        // An account is made with the invited address in another case, yet it receives no
        // invitation.
        invite(QStringLiteral("erin@example.com"));
        m_service->addUser(QStringLiteral("ERIN@example.com"), QStringLiteral("erin"));
        QVERIFY(send("GET", QStringLiteral("/api/invitations/"), {}, m_service->signIn(QStringLiteral("erin")))
                    .json()
                    .empty());
        invite(QStringLiteral("fay@example.com"));
        m_service->addUser(QStringLiteral("carl@example.com"), QStringLiteral("carl"));
        const QString carl = m_service->signIn(QStringLiteral("carl"));
        // Carl's change of address to the invited one succeeds with 200 but claims nothing; every
        // share of the group is still waiting.
        QCOMPARE(send("PATCH", QStringLiteral("/api/auth/me/"), R"({"email":"fay@example.com"})", carl).status, 200);
        QVERIFY(send("GET", QStringLiteral("/api/invitations/"), {}, carl).json().empty());
        for (const Json &share : send("GET", QStringLiteral("/api/shares/?category=%1").arg(m_group), {}, m_ann).json())
            QCOMPARE(jsonText(share.at("status")), "waiting");
    }

    // Someone who already has an account opens the invite address and signs in there.
    void waitingShareGoesToAnAccountSignedInFromItsInviteAddress()
    {
        // This address belongs to no account; the token reaches Bob only through the sign-in form
        // on the invite page.
        const Json share = invite(QStringLiteral("bob.private@example.org"), "write");
        const QString token = QUrlQuery(QUrl(QString::fromStdString(share.at("invite_url").get<std::string>())))
                                  .queryItemValue(QStringLiteral("invite"));
        // The invite page offers a sign-in form, marked by the hidden field action=signin.
        QVERIFY(send("GET", local(share.at("invite_url")), {}, {}).body.contains("name=\"action\" value=\"signin\""));
        auto signIn = [&](const QByteArray &password) {
            const QByteArray form
                = "action=signin&login=bob&password=" + password + "&invite=" + QUrl::toPercentEncoding(token);
            return m_service->send("POST", QStringLiteral("/"), form, {}, "application/x-www-form-urlencoded");
        };
        // A wrong password is answered 400 and attaches nothing.
        QCOMPARE(signIn("wrong+horse").status, 400);
        QVERIFY(send("GET", QStringLiteral("/api/invitations/"), {}, m_bob).json().empty());
        // A correct sign-in with the token gives a page saying "Invitation received" and one
        // invitation for Bob. Using the token again yields "no longer open".
        const Answer taken = signIn("correct+horse");
        QCOMPARE(taken.status, 200);
        QVERIFY(taken.body.contains("Invitation received"));
        QCOMPARE(send("GET", QStringLiteral("/api/invitations/"), {}, m_bob).json().size(), std::size_t(1));
        QVERIFY(signIn("correct+horse").body.contains("no longer open"));
    }

    // Ids are never reused and each address carries its row's own secret, so the address of a
    // deleted link or share opens nothing that is made after it.
    void deletedAddressesStayDead()
    {
        // A link for the task is made and deleted, then another is made for the group.
        const Json link = send("POST", QStringLiteral("/api/public-links/"),
            QString::fromUtf8(R"({"todo":%1})").arg(m_task).toUtf8(), m_ann)
                              .json();
        QCOMPARE(
            send("DELETE", QStringLiteral("/api/public-links/%1/").arg(link.at("id").get<qint64>()), {}, m_ann).status,
            204);
        const Json next = send("POST", QStringLiteral("/api/public-links/"),
            QString::fromUtf8(R"({"category":%1})").arg(m_group).toUtf8(), m_ann)
                              .json();
        // The new link has a larger id and the deleted link's address answers 404.
        QVERIFY(next.at("id").get<qint64>() > link.at("id").get<qint64>());
        QCOMPARE(send("GET", local(link.at("url")), {}, {}).status, 404);

        // A share is deleted before a second one is made; the old token then offers only "no
        // longer open" and gives Bob nothing.
        const Json share = invite(QStringLiteral("gus@example.com"), "write");
        QCOMPARE(
            send("DELETE", QStringLiteral("/api/shares/%1/").arg(share.at("id").get<qint64>()), {}, m_ann).status, 204);
        const Json later = invite(QStringLiteral("hal@example.com"), "write");
        QVERIFY(later.at("id").get<qint64>() > share.at("id").get<qint64>());
        const QString oldToken = QUrlQuery(QUrl(QString::fromStdString(share.at("invite_url").get<std::string>())))
                                     .queryItemValue(QStringLiteral("invite"));
        const QByteArray form
            = "action=signin&login=bob&password=correct+horse&invite=" + QUrl::toPercentEncoding(oldToken);
        QVERIFY(m_service->send("POST", QStringLiteral("/"), form, {}, "application/x-www-form-urlencoded")
                    .body.contains("no longer open"));
        QVERIFY(send("GET", QStringLiteral("/api/invitations/"), {}, m_bob).json().empty());
    }

    void publicLinkShowsAnEscapedPageAndCountsViews()
    {
        // A new link starts at view_count 0 with show_completed true. Posting again for the same
        // group returns the same link id instead of making a second link.
        const Answer created = send("POST", QStringLiteral("/api/public-links/"),
            QString::fromUtf8(R"({"category":%1})").arg(m_group).toUtf8(), m_ann);
        QCOMPARE(created.status, 201);
        const Json link = created.json();
        QCOMPARE(jsonText(link.at("view_count")), "0");
        QCOMPARE(jsonText(link.at("show_completed")), "true");
        QCOMPARE(jsonText(send("POST", QStringLiteral("/api/public-links/"),
                     QString::fromUtf8(R"({"category":%1})").arg(m_group).toUtf8(), m_ann)
                              .json()
                              .at("id")),
            jsonText(link.at("id")));

        // The page is fetched without a token as HTML. The title's quote may be written either
        // way, but no raw script tag may appear, and the group name and quoted notes come out
        // escaped.
        const Answer page = send("GET", local(link.at("url")), {}, {});
        QCOMPARE(page.status, 200);
        QVERIFY(page.header("Content-Type").startsWith("text/html"));
        QVERIFY(page.body.contains("&lt;script&gt;alert(&#x27;milk&#x27;)&lt;/script&gt;")
            || page.body.contains("&lt;script&gt;alert('milk')&lt;/script&gt;"));
        QVERIFY(!page.body.contains("<script>"));
        QVERIFY(page.body.contains("Groceries &lt;b&gt;&amp;&lt;/b&gt;"));
        QVERIFY(page.body.contains("from the &quot;good&quot; bakery"));
        // A second view, so the count reaches 2 before the PATCH below.
        send("GET", local(link.at("url")), {}, {});

        const QString path = QStringLiteral("/api/public-links/%1/").arg(link.at("id").get<qint64>());
        // The PATCH answer reports both views and a time string in last_viewed_at. The next view
        // leaves out the completed "Bread" and raises the count to 3.
        const Json changed = send("PATCH", path, R"({"show_completed":false})", m_ann).json();
        QCOMPARE(jsonText(changed.at("view_count")), "2");
        QVERIFY(changed.at("last_viewed_at").is_string());
        QVERIFY(!send("GET", local(link.at("url")), {}, {}).body.contains("Bread"));
        QCOMPARE(jsonText(send("GET", QStringLiteral("/api/public-links/?category=%1").arg(m_group), {}, m_ann)
                              .json()
                              .at(0)
                              .at("view_count")),
            "3");

        // Deleting the link makes its page 404 and empties Ann's link list for the group.
        QCOMPARE(send("DELETE", path, {}, m_ann).status, 204);
        QCOMPARE(send("GET", local(link.at("url")), {}, {}).status, 404);
        QVERIFY(send("GET", QStringLiteral("/api/public-links/?category=%1").arg(m_group), {}, m_ann).json().empty());
    }

    void rotationStopsTheOldAddressAtOnce()
    {
        const Json link = send("POST", QStringLiteral("/api/public-links/"),
            QString::fromUtf8(R"({"todo":%1})").arg(m_task).toUtf8(), m_ann)
                              .json();
        QCOMPARE(send("GET", local(link.at("url")), {}, {}).status, 200);
        // Rotation gives a new address. The old one answers 404 at once, the new one 200, and a
        // bare /public/<id>/ address opens nothing without the link's secret.
        const Json rotated
            = send("POST", QStringLiteral("/api/public-links/%1/rotate/").arg(link.at("id").get<qint64>()), {}, m_ann)
                  .json();
        QVERIFY(rotated.at("url") != link.at("url"));
        QCOMPARE(send("GET", local(link.at("url")), {}, {}).status, 404);
        QCOMPARE(send("GET", local(rotated.at("url")), {}, {}).status, 200);
        QCOMPARE(send("GET", QStringLiteral("/public/%1/").arg(link.at("id").get<qint64>()), {}, {}).status, 404);
    }
};

// Runs the test object without a GUI event loop. The moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(SharingTest)
#include "test_sharing.moc"
