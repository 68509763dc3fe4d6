// Every task data route against every kind of caller: the owner, a person with an edit share, one
// with a view share, a stranger, a request without a token, and a person whose share was revoked.
// Each cell runs against a freshly made scene, so a cell that changes data cannot colour the next.

#include "attachments/attachment_store.h"
#include "sharing/share_store.h"
#include "storage/write_transaction.h"
#include "support/multipart_body.h"
#include "support/service_fixture.h"
#include "tasks/group_store.h"
#include "tasks/task_store.h"

#include <QTest>

using namespace kelvory::server;

namespace {

// The columns of the matrix, in order.
const QStringList actors { "owner", "write-share", "read-share", "stranger", "no token", "revoked share" };

// Olivia's group with a task, an attachment, shares with Wendy (edit) and Rita (view), Victor's
// revoked share, and a public link; and an invitation from Sam to Olivia.
struct Scene
{
    qint64 group = 0;
    qint64 task = 0;
    qint64 attachment = 0;
    // The edit share that the "revoke a share" row deletes, and that
    // aRevokedShareStopsWorkingForTheSamePersonAtOnce revokes through the API.
    qint64 wendyShare = 0;
    // The view share that the "change a share" row raises to write access.
    qint64 ritaShare = 0;
    qint64 link = 0;
    // A pending share of the stranger's own group, addressed to the owner, so only the owner may
    // accept or decline it and every other token gets 404.
    qint64 invitation = 0;
};

} // namespace

// QTest runs the private slots in declaration order after initTestCase; all of them share one
// service and its database.
class AuthorizationMatrixTest : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and never reset, so each new scene adds rows beside those of
    // earlier cells rather than starting from an empty database.
    std::unique_ptr<ServiceFixture> m_service;
    // User name to user id, filled in initTestCase and read by makeScene.
    QHash<QString, qint64> m_ids;
    // Keyed by the actor labels in actors, plus an "olivia" alias for the owner; nothing is stored
    // under "no token", so value() yields an empty QString for that column, which the matrix
    // expects to be answered with 401.
    QHash<QString, QString> m_tokens;

    // Builds one complete scene and returns its ids; matrix calls it once per actor, so a cell
    // that deletes or renames something leaves the next actor a new, unchanged set of rows.
    Scene makeScene()
    {
        const Database &db = m_service->db();
        // All writes of the scene share this transaction and are committed together at the end,
        // before the ids are returned.
        WriteTransaction transaction(db);
        Scene scene;
        const qint64 olivia = m_ids.value("olivia");
        scene.group = createGroup(db, olivia, QStringLiteral("Team"), QStringLiteral("#14b8a6"));
        scene.task = createTask(db, olivia, TaskFields::titled(QStringLiteral("Plan"), scene.group));
        scene.attachment
            = addAttachment(db, scene.task, QStringLiteral("plan.txt"), QStringLiteral("text/plain"), "plan");
        // shareGroup returns a share id that acceptInvitation takes, so each share starts as an
        // invitation to an address and becomes that user's access once accepted.
        scene.wendyShare
            = shareGroup(db, olivia, scene.group, QStringLiteral("wendy@example.com"), QStringLiteral("write"));
        acceptInvitation(db, m_ids.value("wendy"), scene.wendyShare);
        scene.ritaShare
            = shareGroup(db, olivia, scene.group, QStringLiteral("rita@example.com"), QStringLiteral("read"));
        acceptInvitation(db, m_ids.value("rita"), scene.ritaShare);
        // The third user gets an accepted edit share that is then deleted directly in SQL, giving
        // a caller who once had access and now has none; the matrix expects the same codes for
        // them as for the stranger.
        const qint64 victorShare
            = shareGroup(db, olivia, scene.group, QStringLiteral("victor@example.com"), QStringLiteral("write"));
        acceptInvitation(db, m_ids.value("victor"), victorShare);
        db.run(QStringLiteral("DELETE FROM shares WHERE id = ?"), { victorShare });
        // The link is inserted in SQL with a fixed secret and a zero creation time; RETURNING
        // hands back its id, read once next() moves onto the single result row, after which
        // finish() releases the query.
        QSqlQuery link = db.run(QStringLiteral("INSERT INTO public_links (owner_id, category_id, secret, created_at) "
                                               "VALUES (?, ?, 's', 0) RETURNING id"),
            { olivia, scene.group });
        link.next();
        scene.link = link.value(0).toLongLong();
        link.finish();
        // A group belonging to the stranger, shared read-only with the owner's address and never
        // accepted, supplies the pending invitation.
        const qint64 samGroup = createGroup(db, m_ids.value("sam"), QStringLiteral("Sam's"), QStringLiteral("#000000"));
        scene.invitation = shareGroup(
            db, m_ids.value("sam"), samGroup, QStringLiteral("olivia@example.com"), QStringLiteral("read"));
        transaction.commit();
        return scene;
    }

    // Finds the page address by listing the group's links as the owner and taking the first, which
    // is the link makeScene inserted into this newly made group.
    QString linkPage(const Scene &scene)
    {
        const Answer links = m_service->send(
            "GET", QStringLiteral("/api/public-links/?category=%1").arg(scene.group), {}, m_tokens.value("olivia"));
        const QUrl url(QString::fromStdString(links.json().at(0).at("url").get<std::string>()));
        // Keeps only path and query because send takes a path; FullyEncoded keeps the query in its
        // percent-encoded form.
        return url.path() + QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    }

    QString pathFor(QString path, const Scene &scene)
    {
        // The two link-page placeholders stand for a whole path and need API calls, so they are
        // handled before the plain id substitution.
        if (path == QLatin1String("{linkPage}"))
            return linkPage(scene);
        if (path == QLatin1String("{oldLinkPage}")) {
            // Reads the page address first and only then rotates the link as the owner, so the
            // returned path carries the secret from before the rotation; the row expects 404 from
            // every caller.
            const QString old = linkPage(scene);
            m_service->send(
                "POST", QStringLiteral("/api/public-links/%1/rotate/").arg(scene.link), {}, m_tokens.value("olivia"));
            return old;
        }
        // Each placeholder is replaced wherever it appears; text that matches none of them is left
        // as it is.
        const std::pair<const char *, qint64> values[] = { { "{group}", scene.group }, { "{task}", scene.task },
            { "{attachment}", scene.attachment }, { "{wendyShare}", scene.wendyShare },
            { "{ritaShare}", scene.ritaShare }, { "{link}", scene.link }, { "{invitation}", scene.invitation } };
        for (const auto &[name, id] : values)
            path.replace(QLatin1String(name), QString::number(id));
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceFixture>();
        const QHash<QString, QString> people { { "olivia", "owner" }, { "wendy", "write-share" },
            { "rita", "read-share" }, { "sam", "stranger" }, { "victor", "revoked share" } };
        // QHash iteration order is unspecified, which does not matter because every result is
        // stored under its own key.
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            m_ids.insert(it.key(), m_service->addUser(it.key() + QStringLiteral("@example.com"), it.key()));
            m_tokens.insert(it.value(), m_service->signIn(it.key()));
        }
        // The alias lets linkPage and pathFor act as the owner without going through the actor
        // label.
        m_tokens.insert(QStringLiteral("olivia"), m_tokens.value("owner"));
    }

    // Each row is a name, a method, a path with placeholders, a body with placeholders or the
    // marker "multipart", and six expected statuses in the order of actors.
    void matrix_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("expected");
        // Columns: owner, write-share, read-share, stranger, no token, revoked share.
        auto row = [](const char *name, const char *method, const char *path, const char *body, QList<int> expected) {
            QTest::newRow(name) << QByteArray(method) << QString::fromLatin1(path) << QByteArray(body) << expected;
        };
        row("list tasks", "GET", "/api/todos/", "", { 200, 200, 200, 200, 401, 200 });
        // Routes naming one of the owner's rows in the path give the stranger and the revoked
        // share 404, so they cannot tell the row exists; list routes give them 200 over their own
        // data.
        row("list a group's tasks", "GET", "/api/todos/?category={group}", "", { 200, 200, 200, 404, 401, 404 });
        row("read a task", "GET", "/api/todos/{task}/", "", { 200, 200, 200, 404, 401, 404 });
        // When the group arrives in the body instead of the path, outsiders get 400 rather than
        // 404; the view share gets 403 because it can see the group but not add to it.
        row("add a task to the group", "POST", "/api/todos/", R"({"title":"New","category":{group}})",
            { 201, 201, 403, 400, 401, 400 });
        row("tick a task off (write by a read-only person)", "PATCH", "/api/todos/{task}/", R"({"completed":true})",
            { 200, 200, 403, 404, 401, 404 });
        row("delete a task", "DELETE", "/api/todos/{task}/", "", { 204, 204, 403, 404, 401, 404 });
        row("list groups", "GET", "/api/categories/", "", { 200, 200, 200, 200, 401, 200 });
        row("read a group", "GET", "/api/categories/{group}/", "", { 200, 200, 200, 404, 401, 404 });
        row("add a sub-group", "POST", "/api/categories/", R"({"name":"Sub","parent":{group}})",
            { 201, 201, 403, 400, 401, 400 });
        // Renaming is for the owner alone: the edit share gets 403 here although it may add,
        // change and delete tasks in the group.
        row("rename a group", "PATCH", "/api/categories/{group}/", R"({"name":"Renamed"})",
            { 200, 403, 403, 404, 401, 404 });
        row("attach a file", "POST", "/api/todos/{task}/attachments/", "multipart", { 201, 201, 403, 404, 401, 404 });
        row("download an attachment by its own id", "GET", "/api/attachments/{attachment}/download/", "",
            { 200, 200, 200, 404, 401, 404 });
        row("remove an attachment", "DELETE", "/api/attachments/{attachment}/", "", { 204, 204, 403, 404, 401, 404 });
        // Share and public-link management is likewise owner-only, with 403 for both shares and
        // 404 for outsiders.
        row("list shares", "GET", "/api/shares/?category={group}", "", { 200, 403, 403, 404, 401, 404 });
        row("invite", "POST", "/api/shares/", R"({"email":"new@example.com","access":"read","category":{group}})",
            { 201, 403, 403, 404, 401, 404 });
        row("change a share", "PATCH", "/api/shares/{ritaShare}/", R"({"access":"write"})",
            { 200, 403, 403, 404, 401, 404 });
        row("revoke a share", "DELETE", "/api/shares/{wendyShare}/", "", { 204, 403, 403, 404, 401, 404 });
        row("list public links", "GET", "/api/public-links/?category={group}", "", { 200, 403, 403, 404, 401, 404 });
        row("create a public link", "POST", "/api/public-links/", R"({"todo":{task}})",
            { 201, 403, 403, 404, 401, 404 });
        row("rotate a public link", "POST", "/api/public-links/{link}/rotate/", "", { 200, 403, 403, 404, 401, 404 });
        row("change a public link", "PATCH", "/api/public-links/{link}/", R"({"show_completed":false})",
            { 200, 403, 403, 404, 401, 404 });
        row("switch a public link off", "DELETE", "/api/public-links/{link}/", "", { 204, 403, 403, 404, 401, 404 });
        // The public page answers every caller alike, a request without a token included.
        row("open the public page", "GET", "{linkPage}", "", { 200, 200, 200, 200, 200, 200 });
        row("open the public page from before a rotation", "GET", "{oldLinkPage}", "",
            { 404, 404, 404, 404, 404, 404 });
        row("list invitations", "GET", "/api/invitations/", "", { 200, 200, 200, 200, 401, 200 });
        // The invitation is addressed to the owner, so even the stranger who sent it gets 404 when
        // accepting or declining it.
        row("accept somebody's invitation", "POST", "/api/invitations/{invitation}/accept/", "",
            { 204, 404, 404, 404, 401, 404 });
        row("decline somebody's invitation", "POST", "/api/invitations/{invitation}/decline/", "",
            { 204, 404, 404, 404, 401, 404 });
    }

    // For each actor in turn: a fresh scene, the body and path filled with its ids, then one
    // request; the six statuses are compared as a single list, so a failure prints the whole row.
    void matrix()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, expected);
        QList<int> actual;
        for (const QString &actor : actors) {
            const Scene scene = makeScene();
            // The "multipart" marker switches to an upload body with its own content type; every
            // other body is sent as JSON with only {group} and {task} substituted.
            const bool upload = body == "multipart";
            const QByteArray sent = upload ? multipartBody("notes.txt", "notes")
                                           : QByteArray(body)
                                                 .replace("{group}", QByteArray::number(scene.group))
                                                 .replace("{task}", QByteArray::number(scene.task));
            actual.append(m_service
                              ->send(method, pathFor(path, scene), sent, m_tokens.value(actor),
                                  upload ? multipartContentType : QByteArray("application/json"))
                              .status);
        }
        QCOMPARE(actual, expected);
    }

    // Revocation must take effect within an existing session: the same token that read the task
    // before the owner deletes the share gets 404 for reading and for changing it afterwards, with
    // no new sign-in.
    void aRevokedShareStopsWorkingForTheSamePersonAtOnce()
    {
        const Scene scene = makeScene();
        const QString task = QStringLiteral("/api/todos/%1/").arg(scene.task);
        QCOMPARE(m_service->send("GET", task, {}, m_tokens.value("write-share")).status, 200);
        QCOMPARE(
            m_service
                ->send("DELETE", QStringLiteral("/api/shares/%1/").arg(scene.wendyShare), {}, m_tokens.value("owner"))
                .status,
            204);
        QCOMPARE(m_service->send("GET", task, {}, m_tokens.value("write-share")).status, 404);
        QCOMPARE(m_service->send("PATCH", task, R"({"title":"Mine"})", m_tokens.value("write-share")).status, 404);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(AuthorizationMatrixTest)
#include "test_authorization_matrix.moc"
