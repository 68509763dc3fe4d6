// Tasks over HTTP: creating, changing only the keys sent, the refusals, the list order, the derived
// keys and auto-completion in the service's zone.

#include "sharing/share_store.h"
#include "storage/write_transaction.h"
#include "support/json_text.h"
#include "support/service_fixture.h"
#include "tasks/group_store.h"
#include "tasks/task_store.h"

#include <QElapsedTimer>
#include <QTest>

#include <libdeflate.h>
#include <memory>
#include <zstd.h>

using Json = nlohmann::ordered_json;
using namespace kelvory::server;

namespace {

// Drives the service over HTTP as Ann, signed in once, with one group "Work" made in initTestCase.
// fullTask, the filters and the move test refer to that group as id 1. init deletes every task
// before each test; groups are kept, and the filter test removes the groups it adds. createFull
// posts fullTask and throws unless it gets 201. Answers are compared as JSON text through
// jsonText. Some tests start their own ServiceFixture in another time zone or open a second
// connection to the same database.
const QByteArray fullTask = R"({"title":"Write report","notes":"Draft first","category":1,"priority":3,
    "due_date":"2025-03-04","due_time":"09:30","estimated_minutes":45,"auto_complete":false,
    "reminder_times":["2025-03-04T07:00:00.000Z","2025-03-03T18:00:00+02:00"]})";

// Options with only the time zone set, for a fixture that judges deadlines in that zone.
ServerOptions zoneOptions(const QByteArray &zone)
{
    ServerOptions options;
    options.timeZone = QTimeZone(zone);
    return options;
}

// Keeps the list's order so tests can compare the order of titles.
QStringList titles(const Json &tasks)
{
    QStringList result;
    for (const Json &task : tasks)
        result.append(QString::fromStdString(task.at("title").get<std::string>()));
    return result;
}

// A compressed body unpacked again; `size` is the size it had before.
QByteArray unpacked(const QByteArray &body, const QByteArray &encoding, qsizetype size)
{
    // The buffer is the plain body's size. A body that unpacks to more fails, and the empty result
    // then fails the comparison. Any encoding other than "zstd" is unpacked as gzip.
    QByteArray out(size, Qt::Uninitialized);
    std::size_t written = 0;
    if (encoding == "zstd") {
        written = ZSTD_decompress(out.data(), out.size(), body.constData(), body.size());
        if (ZSTD_isError(written))
            return {};
    } else {
        // The deleter frees the decompressor on both the error return and the normal one.
        const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
            libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        if (libdeflate_gzip_decompress(
                decompressor.get(), body.constData(), body.size(), out.data(), out.size(), &written)
            != LIBDEFLATE_SUCCESS)
            return {};
    }
    // Cuts the buffer down to the bytes actually written.
    out.truncate(static_cast<qsizetype>(written));
    return out;
}

} // namespace

class TasksTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServiceFixture> m_service;
    // Ann's bearer token, attached to every request made through send.
    QString m_token;
    qint64 m_ann = 0;

    // The body defaults to empty for GET and DELETE; every request goes out as Ann.
    Answer send(const QByteArray &method, const QString &path, const QByteArray &body = {})
    {
        return m_service->send(method, path, body, m_token);
    }

    // Throws with the answer body as its message unless the status is 201, so a failed create
    // stops the test with the service's reason.
    Json createFull()
    {
        const Answer answer = send("POST", QStringLiteral("/api/todos/"), fullTask);
        if (answer.status != 201)
            throw std::runtime_error(answer.body.toStdString());
        return answer.json();
    }

    // Runs before each test, so every test starts with no tasks while groups stay in place.
    void clearTasks() { m_service->db().run(QStringLiteral("DELETE FROM todos")); }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceFixture>();
        m_ann = m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("ann"), QStringLiteral("Ann"));
        // The Work group is made inside a committed transaction before sign-in; later tests take
        // its id as 1.
        WriteTransaction transaction(m_service->db());
        createGroup(m_service->db(), m_ann, QStringLiteral("Work"), QStringLiteral("#3b82f6"));
        transaction.commit();
        m_token = m_service->signIn(QStringLiteral("ann"));
    }

    void init() { clearTasks(); }

    void createAnswersEveryKeyInOrder()
    {
        // The answer lists every key in a fixed order. due_time gains seconds and priority 3 gets
        // the label "High". Reminders are turned into UTC and sorted, so 18:00+02:00 on March 3
        // becomes 16:00Z and comes before 07:00Z on March 4.
        const Json task = createFull();
        // "\u0023" is "#": moc misreads "#" inside raw strings.
        const Json expected = Json::parse(QByteArray(R"({"id":0,"title":"Write report","notes":"Draft first",
            "category":1,"category_name":"Work","category_color":"\u00233b82f6","priority":3,"priority_label":"High",
            "due_date":"2025-03-04","due_time":"09:30:00","completed":false,"auto_complete":false,
            "estimated_minutes":45,"access":"owner","is_shared":false,"owner_name":null,
            "reminders":[{"remind_at":"2025-03-03T16:00:00.000Z"},{"remind_at":"2025-03-04T07:00:00.000Z"}],
            "attachments":[]})")
                                              .toStdString());
        // The task id and reminder ids differ on each run, so they are zeroed or dropped before
        // comparing.
        Json actual = task;
        actual["id"] = 0;
        for (Json &reminder : actual["reminders"])
            reminder.erase("id");
        QCOMPARE(jsonText(actual), jsonText(expected));
        // GET on the new task returns exactly what POST answered.
        QCOMPARE(jsonText(send("GET", QStringLiteral("/api/todos/%1/").arg(task.at("id").get<qint64>())).json()),
            jsonText(task));
    }

    void patchChangesOnlyTheKeysSent_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("changes");
        // Null notes become "" while the other fields become null, and clearing the group also
        // clears its name and color. Empty strings clear date and time. A +02:00 reminder is
        // stored as 07:30Z. Unknown and derived keys are ignored. Titles are trimmed, and priority
        // 1 becomes "Low".
        QTest::newRow("nothing") << QByteArray("{}") << QByteArray("{}");
        QTest::newRow("completed only") << QByteArray(R"({"completed":true})") << QByteArray(R"({"completed":true})");
        QTest::newRow("nulls empty the fields")
            << QByteArray(R"({"notes":null,"category":null,"due_date":null,"due_time":null,"estimated_minutes":null})")
            << QByteArray(R"({"notes":"","category":null,"category_name":null,"category_color":null,
                   "due_date":null,"due_time":null,"estimated_minutes":null})");
        QTest::newRow("empty texts empty the date and time")
            << QByteArray(R"({"due_date":"","due_time":""})") << QByteArray(R"({"due_date":null,"due_time":null})");
        QTest::newRow("reminders replaced") << QByteArray(R"({"reminder_times":["2025-03-04T09:30:00+02:00"]})")
                                            << QByteArray(R"({"reminders":["2025-03-04T07:30:00.000Z"]})");
        QTest::newRow("empty reminder list removes all")
            << QByteArray(R"({"reminder_times":[]})") << QByteArray(R"({"reminders":[]})");
        QTest::newRow("unknown and derived keys ignored")
            << QByteArray(R"({"id":99,"owner":2,"access":"read","priority_label":"Low","is_shared":true})")
            << QByteArray("{}");
        QTest::newRow("several") << QByteArray(R"({"title":" New ","priority":1,"due_time":"18:05:30"})")
                                 << QByteArray(R"({"title":"New","priority":1,"priority_label":"Low",
                                        "due_time":"18:05:30"})");
    }

    void patchChangesOnlyTheKeysSent()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, changes);
        // Reduces reminders to their times, because replaced reminders get new ids.
        auto comparable = [](Json task) {
            Json times = Json::array();
            for (const Json &reminder : task.at("reminders"))
                times.push_back(reminder.at("remind_at"));
            task["reminders"] = times;
            return task;
        };
        const Json before = comparable(createFull());
        const Answer answer = send("PATCH", QStringLiteral("/api/todos/%1/").arg(before.at("id").get<qint64>()), body);
        QCOMPARE(answer.status, 200);
        Json expected = before;
        // update replaces only the top-level keys given, which models a PATCH that leaves every
        // other key alone.
        expected.update(Json::parse(changes.toStdString()));
        QCOMPARE(jsonText(comparable(answer.json())), jsonText(expected));
        // Reading the task again shows the change was stored, not only answered.
        const Json stored = send("GET", QStringLiteral("/api/todos/%1/").arg(before.at("id").get<qint64>())).json();
        QCOMPARE(jsonText(comparable(stored)), jsonText(comparable(answer.json())));
    }

    void refusesInvalidValuesAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("field");
        // Each row names the field whose key must appear in the 400 body. Priorities 0 and 4 are
        // refused while 1 and 3 are accepted elsewhere. Clearing due_date while due_time stays is
        // reported under due_time. The limits are over 100,000 characters of notes and over 100
        // reminders.
        QTest::newRow("null title") << QByteArray(R"({"title":null})") << "title";
        QTest::newRow("blank title") << QByteArray(R"({"title":"   "})") << "title";
        QTest::newRow("priority out of range") << QByteArray(R"({"priority":4})") << "priority";
        QTest::newRow("priority as text") << QByteArray(R"({"priority":"3"})") << "priority";
        QTest::newRow("word as date") << QByteArray(R"({"due_date":"tomorrow"})") << "due_date";
        QTest::newRow("impossible date") << QByteArray(R"({"due_date":"2025-02-30"})") << "due_date";
        QTest::newRow("hour 25") << QByteArray(R"({"due_time":"25:00"})") << "due_time";
        QTest::newRow("negative estimate") << QByteArray(R"({"estimated_minutes":-5})") << "estimated_minutes";
        QTest::newRow("completed as text") << QByteArray(R"({"completed":"yes"})") << "completed";
        QTest::newRow("reminder not a time") << QByteArray(R"({"reminder_times":["soon"]})") << "reminder_times";
        QTest::newRow("unknown group") << QByteArray(R"({"category":999})") << "category";
        // The valid notes change is sent with a refused priority; the check below shows the notes
        // were not stored either.
        QTest::newRow("second key refused") << QByteArray(R"({"notes":"kept?","priority":0})") << "priority";
        QTest::newRow("due time left without its date") << QByteArray(R"({"due_date":null})") << "due_time";
        QTest::newRow("notes over 100,000 characters")
            << QByteArray(R"({"notes":")" + QByteArray(100'001, 'n') + R"("})") << "notes";
        QByteArray reminders = R"({"reminder_times":[)";
        for (int i = 0; i < 101; ++i)
            reminders += QByteArray(i ? "," : "") + R"("2025-03-04T09:30:00Z")";
        QTest::newRow("more than 100 reminders") << reminders + "]}"
                                                 << "reminder_times";
    }

    void refusesInvalidValuesAndChangesNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, field);
        const Json before = createFull();
        const QString path = QStringLiteral("/api/todos/%1/").arg(before.at("id").get<qint64>());
        const Answer answer = send("PATCH", path, body);
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.json().contains(field.toStdString()), answer.body.constData());
        // The task reads back exactly as before, so a refused PATCH writes nothing.
        QCOMPARE(jsonText(send("GET", path).json()), jsonText(before));
    }

    void createNeedsATitle()
    {
        const Answer answer = send("POST", QStringLiteral("/api/todos/"), R"({"notes":"no title"})");
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.body, QByteArray(R"({"title":["This field is required."]})"));
        // A body that is a JSON array rather than an object is also refused.
        QCOMPARE(send("POST", QStringLiteral("/api/todos/"), "[1]").status, 400);
    }

    void listComesInTheOrderTheListShows()
    {
        // Open before completed, then by deadline with undated last, then higher priority, then newest.
        const char *const bodies[] = {
            R"({"title":"done early","due_date":"2025-01-01","completed":true})",
            R"({"title":"undated low","priority":1})",
            R"({"title":"undated high older","priority":3})",
            R"({"title":"undated high newer","priority":3})",
            R"({"title":"march 5","due_date":"2025-03-05"})",
            R"({"title":"march 4 no time","due_date":"2025-03-04"})",
            R"({"title":"march 4 at 08:00","due_date":"2025-03-04","due_time":"08:00"})",
            R"({"title":"march 4 at 17:00 high","due_date":"2025-03-04","due_time":"17:00","priority":3})",
            R"({"title":"march 4 at 17:00 low","due_date":"2025-03-04","due_time":"17:00","priority":1})",
            R"({"title":"done undated","completed":true})",
        };
        for (const char *body : bodies)
            QCOMPARE(send("POST", QStringLiteral("/api/todos/"), body).status, 201);
        // The two timed March 4 tasks come before the untimed one, so a time sorts ahead of none
        // on the same day. The two 17:00 tasks are ordered by priority. The equal undated
        // priority-3 tasks put the newer first.
        const QStringList expected { "march 4 at 08:00", "march 4 at 17:00 high", "march 4 at 17:00 low",
            "march 4 no time", "march 5", "undated high newer", "undated high older", "undated low", "done early",
            "done undated" };
        QCOMPARE(titles(send("GET", QStringLiteral("/api/todos/")).json()), expected);
    }

    void groupFilterTakesSubGroupsAlong()
    {
        qint64 clients = 0;
        {
            WriteTransaction transaction(m_service->db());
            clients = createGroup(m_service->db(), m_ann, QStringLiteral("Clients"), QStringLiteral("#000000"), 1);
            const qint64 home = createGroup(m_service->db(), m_ann, QStringLiteral("Home"), QStringLiteral("#000000"));
            createTask(m_service->db(), m_ann, TaskFields::titled(QStringLiteral("in work"), 1));
            createTask(m_service->db(), m_ann, TaskFields::titled(QStringLiteral("in clients"), clients));
            createTask(m_service->db(), m_ann, TaskFields::titled(QStringLiteral("at home"), home));
            createTask(m_service->db(), m_ann, TaskFields::titled(QStringLiteral("loose")));
            transaction.commit();
        }
        // Filtering by Work includes Clients' task, while filtering by Clients leaves Work's out.
        // An unknown id answers 404 and a non-number 400.
        QCOMPARE(titles(send("GET", QStringLiteral("/api/todos/?category=1")).json()),
            QStringList({ "in clients", "in work" }));
        QCOMPARE(titles(send("GET", QStringLiteral("/api/todos/?category=%1").arg(clients)).json()),
            QStringList({ "in clients" }));
        QCOMPARE(send("GET", QStringLiteral("/api/todos/?category=999")).status, 404);
        QCOMPARE(send("GET", QStringLiteral("/api/todos/?category=abc")).status, 400);
        // Removes the groups made here but keeps Work, because init clears only tasks.
        m_service->db().run(QStringLiteral("DELETE FROM categories WHERE id <> 1"));
    }

    void completesDueTasksInTheServiceZone()
    {
        // Kiritimati is 12 to 14 hours ahead of the machine's Berlin: its deadlines pass first.
        ServiceFixture service(zoneOptions("Pacific/Kiritimati"));
        // This fixture has its own database and zone; Bob's tasks are read in Kiritimati time.
        const qint64 bob = service.addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
        const QDateTime there = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Pacific/Kiritimati"));
        const QDateTime passed = there.addSecs(-120);
        const QDateTime coming = there.addSecs(3600);
        {
            WriteTransaction transaction(service.db());
            auto task = [&](const char *title, std::optional<QDate> date, std::optional<QTime> time, bool automatic) {
                TaskFields fields = TaskFields::titled(QString::fromLatin1(title));
                fields.dueDate = date;
                fields.dueTime = time;
                fields.autoComplete = automatic;
                createTask(service.db(), bob, fields);
            };
            // A task due two minutes ago and one dated yesterday with no time are complete. One
            // due today with no time, one due within the hour and a manual one that has passed all
            // stay open.
            task("passed a moment ago", passed.date(), passed.time(), true);
            task("yesterday without time", there.date().addDays(-1), std::nullopt, true);
            task("today without time", there.date(), std::nullopt, true);
            task("within the hour", coming.date(), coming.time(), true);
            task("passed but manual", passed.date(), passed.time(), false);
            transaction.commit();
        }
        const Json tasks
            = service.send("GET", QStringLiteral("/api/todos/"), {}, service.signIn(QStringLiteral("bob"))).json();
        QStringList completed;
        for (const Json &task : tasks) {
            if (task.at("completed").get<bool>())
                completed.append(QString::fromStdString(task.at("title").get<std::string>()));
        }
        completed.sort();
        QCOMPARE(completed, QStringList({ "passed a moment ago", "yesterday without time" }));
        // The load showed them completed without writing; upkeep stores it.
        QVERIFY(!service.db().run(QStringLiteral("SELECT 1 FROM todos WHERE completed")).next());
    }

    // Another process holding the write lock delays no read; a write that cannot get the lock in
    // time is answered 503 with Retry-After, never 500.
    void readsNeitherWriteNorWaitForAWriter()
    {
        createFull();
        // A second connection to the same database holds a write transaction for the whole test.
        // std::optional lets the test release it once the write has been answered.
        const std::unique_ptr<Database> other = Database::open(m_service->db().address());
        std::optional<WriteTransaction> held(std::in_place, *other);
        for (const char *path : { "/api/todos/", "/api/categories/", "/api/auth/me/", "/api/invitations/" }) {
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(send("GET", QString::fromLatin1(path)).status, 200);
            // Each read must be answered within 1000 ms while the lock is held.
            QVERIFY2(clock.elapsed() < 1000, path);
        }
        const Answer write = send("POST", QStringLiteral("/api/todos/"), R"({"title":"Waits"})");
        held.reset();
        // The refused write gets 503 with Retry-After "1".
        QCOMPARE(write.status, 503);
        QCOMPARE(write.header("Retry-After"), QByteArray("1"));
    }

    // Lists that clients poll carry an ETag; asking again with it is answered 304 without a body
    // until something in the list changes.
    void pollsAreAnsweredNotModified_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("tasks") << "/api/todos/";
        QTest::newRow("groups") << "/api/categories/";
        QTest::newRow("invitations") << "/api/invitations/";
        // The events list needs a date range in its query.
        QTest::newRow("events") << "/api/calendar-events/?from=2025-03-01&to=2025-03-31";
    }

    void pollsAreAnsweredNotModified()
    {
        QFETCH(QString, path);
        createFull();
        // sendFrom takes raw headers, so the bearer token is sent as an Authorization header here.
        const QList<QPair<QByteArray, QByteArray>> auth { { "Authorization", "Bearer " + m_token.toLatin1() } };
        const Answer first = m_service->sendFrom(QHostAddress::LocalHost, "GET", path, {}, auth);
        QCOMPARE(first.status, 200);
        const QByteArray tag = first.header("ETag");
        // A strong ETag begins with a quote; a weak one would begin with W/.
        QVERIFY(tag.startsWith('"'));
        const Answer again = m_service->sendFrom(
            QHostAddress::LocalHost, "GET", path, {}, auth + decltype(auth) { { "If-None-Match", tag } });
        QCOMPARE(again.status, 304);
        QVERIFY(again.body.isEmpty());
        // Only the task list is changed and polled again: a new task gives 200 and another tag.
        if (path == QLatin1String("/api/todos/")) {
            createFull();
            const Answer changed = m_service->sendFrom(
                QHostAddress::LocalHost, "GET", path, {}, auth + decltype(auth) { { "If-None-Match", tag } });
            QCOMPARE(changed.status, 200);
            QVERIFY(changed.header("ETag") != tag);
        }
    }

    // A long list goes compressed to a client that takes it (zstd before gzip, unless the client
    // prefers gzip or refuses zstd), under the weak form of the same ETag, and unpacks to the plain one.
    void longListsGoCompressed_data()
    {
        QTest::addColumn<QByteArray>("acceptEncoding");
        QTest::addColumn<QByteArray>("encoding");
        // A list in the client's order picks zstd first. Explicit q values can prefer gzip. "ZSTD;
        // q=0" refuses zstd whatever the case, and x-gzip counts as gzip. With neither, nothing is
        // compressed.
        QTest::newRow("gzip") << QByteArray("gzip, deflate") << QByteArray("gzip");
        QTest::newRow("as Qt asks") << QByteArray("zstd, br, gzip, deflate") << QByteArray("zstd");
        QTest::newRow("gzip preferred") << QByteArray("gzip;q=1, zstd;q=0.5") << QByteArray("gzip");
        QTest::newRow("zstd refused") << QByteArray("ZSTD; q=0, x-gzip") << QByteArray("gzip");
        QTest::newRow("neither") << QByteArray("br, deflate") << QByteArray();
    }

    void longListsGoCompressed()
    {
        QFETCH(QByteArray, acceptEncoding);
        QFETCH(QByteArray, encoding);
        // Forty full tasks make a list long enough to be compressed.
        for (int i = 0; i < 40; ++i)
            createFull();
        const QList<QPair<QByteArray, QByteArray>> auth { { "Authorization", "Bearer " + m_token.toLatin1() } };
        const QString path = QStringLiteral("/api/todos/");
        const Answer plain = m_service->sendFrom(QHostAddress::LocalHost, "GET", path, {}, auth);
        const Answer packed = m_service->sendFrom(
            QHostAddress::LocalHost, "GET", path, {}, auth + decltype(auth) { { "Accept-Encoding", acceptEncoding } });
        QCOMPARE(packed.status, 200);
        QCOMPARE(packed.header("Content-Encoding"), encoding);
        // Without compression, the tag and body match the plain answer exactly.
        if (encoding.isEmpty()) {
            QCOMPARE(packed.header("ETag"), plain.header("ETag"));
            QCOMPARE(packed.body, plain.body);
            return;
        }
        // The compressed answer carries "W/" plus the plain tag, is under a quarter of the plain
        // size and unpacks to the plain bytes.
        QCOMPARE(packed.header("ETag"), "W/" + plain.header("ETag"));
        QVERIFY(packed.body.size() * 4 < plain.body.size());
        QCOMPARE(unpacked(packed.body, encoding, plain.body.size()), plain.body);
        // Asking again with the weak tag is answered 304.
        const Answer again = m_service->sendFrom(QHostAddress::LocalHost, "GET", path, {},
            auth
                + decltype(auth) { { "Accept-Encoding", acceptEncoding }, { "If-None-Match", packed.header("ETag") } });
        QCOMPARE(again.status, 304);
        // QNetworkAccessManager asks for compression and unpacks it.
        QCOMPARE(send("GET", path).body, plain.body);
    }

    void deleteRemovesTheTask()
    {
        const qint64 id = createFull().at("id").get<qint64>();
        // After a delete, both GET and a second DELETE answer 404, and the task's reminders are
        // gone from the database.
        QCOMPARE(send("DELETE", QStringLiteral("/api/todos/%1/").arg(id)).status, 204);
        QCOMPARE(send("GET", QStringLiteral("/api/todos/%1/").arg(id)).status, 404);
        QCOMPARE(send("DELETE", QStringLiteral("/api/todos/%1/").arg(id)).status, 404);
        QVERIFY(!m_service->db().run(QStringLiteral("SELECT 1 FROM reminders")).next());
    }

    // A write-sharer may move the task between the owner's groups, but not hand it to another owner.
    void writeSharerCannotMoveATaskToAnotherOwner()
    {
        const Database &db = m_service->db();
        const qint64 bob = m_service->addUser(QStringLiteral("bob@example.com"), QStringLiteral("bob"));
        WriteTransaction transaction(db);
        // Work, id 1, is not shared with Bob; he has write access to the task itself and to Ann's
        // Home group.
        const qint64 work = 1;
        const qint64 home = createGroup(db, m_ann, QStringLiteral("Home"), QStringLiteral("#22c55e"));
        const qint64 bobs = createGroup(db, bob, QStringLiteral("Bob's"), QStringLiteral("#ef4444"));
        TaskFields fields = TaskFields::titled(QStringLiteral("Ann's task"));
        fields.groupId = work;
        const qint64 task = createTask(db, m_ann, fields);
        acceptInvitation(
            db, bob, shareTask(db, m_ann, task, QStringLiteral("bob@example.com"), QStringLiteral("write")));
        acceptInvitation(
            db, bob, shareGroup(db, m_ann, home, QStringLiteral("bob@example.com"), QStringLiteral("write")));
        transaction.commit();
        const QString bobToken = m_service->signIn(QStringLiteral("bob"));
        const QString path = QStringLiteral("/api/todos/%1/").arg(task);
        auto ownerAndGroup = [&] {
            // Reads owner and group straight from the table, so the checks do not depend on what
            // the API answers.
            QSqlQuery row = db.run(QStringLiteral("SELECT owner_id, category_id FROM todos WHERE id = ?"), { task });
            row.next();
            return std::pair(row.value(0).toLongLong(), row.value(1).toLongLong());
        };

        // Moving the task into Bob's own group is refused with 403 and the standard detail, and
        // the row keeps Ann as owner and Work as group.
        const Answer refused
            = m_service->send("PATCH", path, QStringLiteral(R"({"category":%1})").arg(bobs).toUtf8(), bobToken);
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.body, QByteArray(R"({"detail":"You do not have permission to perform this action."})"));
        QCOMPARE(ownerAndGroup(), std::pair(m_ann, work));

        // Moving it into Home, Ann's group shared with Bob, succeeds, and Ann stays the owner.
        const Answer moved
            = m_service->send("PATCH", path, QStringLiteral(R"({"category":%1})").arg(home).toUtf8(), bobToken);
        QCOMPARE(moved.status, 200);
        QCOMPARE(ownerAndGroup(), std::pair(m_ann, home));
    }
};

QTEST_GUILESS_MAIN(TasksTest)
#include "test_tasks.moc"
