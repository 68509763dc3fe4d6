// The task list's JSON text byte for byte over a table of awkward rows (quotes and control characters,
// text beyond ASCII, empty and missing values, large numbers, reminders and attachments, groups and
// tasks shared by someone else). Every engine reads its rows its own way; the answer, and with it the
// ETag, is the same text on each.

#include "accounts/accounts.h"
#include "attachments/attachment_store.h"
#include "sharing/public_link_store.h"
#include "sharing/share_store.h"
#include "storage/database.h"
#include "storage/write_transaction.h"
#include "support/scratch_database.h"
#include "tasks/group_store.h"
#include "tasks/task_listing.h"
#include "tasks/task_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace kelvory::server;

namespace {

// Builds one scratch database and stores Ann's and Bob's awkward rows once. It then renders Ann's
// task list with writeTaskList at a fixed date and time and compares the text byte for byte with a
// stored JSON file. annsList is called twice to check that reused prepared statements give the
// same text. The malformed-text test, on SQLite only, inserts raw bytes with plain SQL, reads them
// back through the list and deletes that row at once. That keeps the stored rows as the expected
// file describes them.
const QString baseUrl = QStringLiteral("http://127.0.0.1:8080");

qint64 addPerson(const Database &db, const QString &username, const QString &name)
{
    UserRecord user;
    user.email = username + QStringLiteral("@example.com");
    user.username = username;
    user.name = name;
    user.passwordHash = QStringLiteral("not a hash");
    return storeNewUser(db, user);
}

// Parses ISO text with milliseconds; the trailing "Z" makes it a UTC time.
QDateTime utc(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODateWithMs);
}

} // namespace

class TaskListingTest : public QObject
{
    Q_OBJECT

private:
    // Holds the scratch database. cleanupTestCase closes m_db before dropping m_scratch, so the
    // connection is gone before the scratch database is torn down.
    QTemporaryDir m_folder;
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
    qint64 m_ann = 0;

    // The list is rendered for Ann at a fixed date and time, so the output does not change with
    // the clock. It is written into a std::string and returned as bytes for the comparison.
    QByteArray annsList() const
    {
        std::string text;
        writeTaskList(
            *m_db, TaskSelection { m_ann, std::nullopt, std::nullopt, { "2025-03-10", "12:00:00" } }, baseUrl, text);
        return QByteArray::fromStdString(text);
    }

    // Ann's own tasks and groups, and Bob's group and task shared with her.
    void storeAwkwardRows()
    {
        const Database &db = *m_db;
        // Bob gets an empty display name, one more awkward value for the shared rows.
        m_ann = addPerson(db, QStringLiteral("ann"), QStringLiteral("Ann"));
        const qint64 bob = addPerson(db, QStringLiteral("bob"), QStringLiteral(""));
        // Every row is written in this one transaction and committed at the end.
        WriteTransaction transaction(db);

        // Home has non-ASCII text and guillemets; Garden, with quotes in its name, is made a child
        // of home.
        const qint64 home = createGroup(db, m_ann, QStringLiteral(u"Zuhause «Ost»"), QStringLiteral("#10b981"));
        const qint64 garden
            = createGroup(db, m_ann, QStringLiteral("Garden \"back\""), QStringLiteral("#f59e0b"), home);
        // Gives the home group a public link.
        createLink(db, m_ann, SharedItem { true, home });

        TaskFields plain = TaskFields::titled(QStringLiteral("Plain"));
        createTask(db, m_ann, plain);

        // The title covers quote, backslash, newline, tab, carriage return, backspace, form feed,
        // two other control bytes, DEL and "</script>", each of which a JSON writer handles in its
        // own way.
        TaskFields escapes = TaskFields::titled(QStringLiteral("Say \"hi\" \\ now\n\t\r\b\f\x01\x1f\x7f</script>"));
        escapes.notes = QStringLiteral("line one\nline two\\");
        escapes.groupId = garden;
        escapes.priority = 3;
        escapes.dueDate = QDate(2025, 3, 12);
        const qint64 escaped = createTask(db, m_ann, escapes);
        // Ann shares this task with Bob, and the share is never accepted.
        shareTask(db, m_ann, escaped, QStringLiteral("bob@example.com"), QStringLiteral("read"));

        // The title adds accented letters, a dash, CJK and an emoji outside the Basic Multilingual
        // Plane. The notes add U+2028, U+2029 and a character from the last plane. The estimate is
        // the largest 32-bit value.
        TaskFields unicode = TaskFields::titled(QStringLiteral(u"Grüße — 東京 🚀"));
        unicode.notes = QStringLiteral(u"é\u2028\u2029 \U0010FFFD");
        unicode.groupId = home;
        unicode.priority = 1;
        unicode.dueDate = QDate(2025, 3, 11);
        unicode.dueTime = QTime(9, 30);
        unicode.estimatedMinutes = 2147483647;
        const qint64 unicodeTask = createTask(db, m_ann, unicode);
        // The reminders are stored out of order: one at the very end of year 9999, one before 1970
        // and one ordinary time.
        addReminder(db, unicodeTask, utc(QStringLiteral("9999-12-31T23:59:59.999Z")));
        addReminder(db, unicodeTask, utc(QStringLiteral("1969-07-20T20:17:40.000Z")));
        addReminder(db, unicodeTask, utc(QStringLiteral("2025-03-11T08:00:00.000Z")));
        // The first attachment's size, five billion, does not fit in 32 bits; the second has an
        // empty name and size zero.
        recordAttachment(db, unicodeTask, QStringLiteral(u"Plan \"B\" – Ölé.pdf"), QStringLiteral("application/pdf"),
            5'000'000'000, QStringLiteral("stored-1"));
        recordAttachment(db, unicodeTask, QStringLiteral(""), QStringLiteral("application/octet-stream"), 0,
            QStringLiteral("stored-2"));

        // An untitled task due the day before the listing's date, with auto-complete set.
        TaskFields overdue = TaskFields::titled(QStringLiteral(""));
        overdue.dueDate = QDate(2025, 3, 9);
        overdue.dueTime = QTime(23, 59, 59);
        overdue.autoComplete = true;
        createTask(db, m_ann, overdue);

        // An estimate of 0 is stored as a value, unlike tasks that have none.
        TaskFields done = TaskFields::titled(QStringLiteral("Done long ago"));
        done.completed = true;
        done.estimatedMinutes = 0;
        createTask(db, m_ann, done);

        // Ann accepts write access to Bob's group and read access to one of Bob's tasks. "Not
        // shared" is Bob's alone and must be absent from her list.
        const qint64 bobsGroup = createGroup(db, bob, QStringLiteral("Bob's list"), QStringLiteral("#3b82f6"));
        acceptInvitation(
            db, m_ann, shareGroup(db, bob, bobsGroup, QStringLiteral("ann@example.com"), QStringLiteral("write")));
        TaskFields inShared = TaskFields::titled(QStringLiteral("In Bob's group"), bobsGroup);
        inShared.dueDate = QDate(2025, 3, 11);
        createTask(db, bob, inShared);
        const qint64 bobsTask = createTask(db, bob, TaskFields::titled(QStringLiteral("Bob's own task")));
        acceptInvitation(
            db, m_ann, shareTask(db, bob, bobsTask, QStringLiteral("ann@example.com"), QStringLiteral("read")));
        createTask(db, bob, TaskFields::titled(QStringLiteral("Not shared")));
        transaction.commit();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Opens the scratch database by its address and stores every row once for both tests.
        m_scratch = std::make_unique<ScratchDatabase>(m_folder.path());
        m_db = Database::open(m_scratch->address());
        storeAwkwardRows();
    }

    void cleanupTestCase()
    {
        m_db.reset();
        m_scratch.reset();
    }

    void answersTheSameTextOnEveryEngine()
    {
        // KELVORY_TEST_DATA is a compile-time path. trimmed drops the file's trailing newline
        // before the byte comparison.
        QFile expected(QStringLiteral(KELVORY_TEST_DATA "/awkward_task_list.json"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(annsList(), expected.readAll().trimmed());
        // A second run goes through the statements kept prepared.
        QCOMPARE(annsList(), annsList());
    }

    // SQLite keeps whatever bytes it was given; text that is not UTF-8 still gives valid JSON, the
    // malformed bytes read as SQLite decodes them (mostly as replacement characters).
    void malformedTextStillGivesValidJson_data()
    {
        // Each row pairs the bytes stored as a title with the exact text the list must give back
        // for them.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("title");
        QTest::newRow("stray continuation byte") << QByteArray("a\x80z") << QStringLiteral(u"a\u0080z");
        QTest::newRow("invalid lead byte") << QByteArray("f\xffo") << QStringLiteral(u"f\uFFFDo");
        QTest::newRow("cut short") << QByteArray("end \xe6\x9d") << QStringLiteral(u"end \u019D");
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral(u"\uFFFD");
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80!") << QStringLiteral(u"\uFFFD!");
        QTest::newRow("noncharacter") << QByteArray("\xef\xbf\xbf") << QStringLiteral(u"\uFFFD");
        QTest::newRow("nul inside") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    }

    void malformedTextStillGivesValidJson()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, title);
        // QSKIP ends this row as skipped on any other engine.
        if (m_db->engine() != Engine::Sqlite)
            QSKIP("PostgreSQL stores only valid UTF-8 without NUL");
        // CAST(? AS TEXT) makes SQLite store the bound bytes as text, unchecked. created_at 0
        // marks the row so the delete below removes only it.
        m_db->run(QStringLiteral("INSERT INTO todos (owner_id, title, created_at) VALUES (?, CAST(? AS TEXT), 0)"),
            { m_ann, stored });
        const QByteArray list = annsList();
        // The row is deleted before any check, so a failed comparison still leaves the stored rows
        // unchanged for the next row and test.
        m_db->run(QStringLiteral("DELETE FROM todos WHERE created_at = 0"));
        // The newest task, the one just stored.
        std::string read;
        qint64 newest = 0;
        // parse throws if the list is not valid JSON, which fails the row.
        for (const auto &task : nlohmann::ordered_json::parse(list.toStdString())) {
            if (task.at("id").get<qint64>() > newest) {
                newest = task.at("id").get<qint64>();
                read = task.at("title").get<std::string>();
            }
        }
        QCOMPARE(QString::fromStdString(read), title);
    }
};

QTEST_GUILESS_MAIN(TaskListingTest)
#include "test_task_listing.moc"
