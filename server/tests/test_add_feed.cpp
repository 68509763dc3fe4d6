// The add-feed command, run as a person runs it: from a file and from a web address, and its refusals.

#include "accounts/accounts.h"
#include "storage/database.h"
#include "support/calendar_host.h"
#include "support/scratch_database.h"
#include "support/server_process.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Two events, which is where "with 2 events" in the expected output comes from.
const QByteArray calendar
    = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
      "BEGIN:VEVENT\r\nUID:a@test\r\nSUMMARY:Planning\r\nDTSTART:20250304T100000Z\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b@test\r\nSUMMARY:Retro\r\nDTSTART:20250305T100000Z\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";

} // namespace

// All tests share one scratch database and the one account made in initTestCase. Each run launches
// the server program as a separate process against that database.
class AddFeedTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    CalendarHost m_host;

    // Declared after m_dir so that the folder exists when the scratch database is built from its
    // path.
    ScratchDatabase m_scratch { m_dir.path() };

    // Command-line options that point the child program at the same scratch database the test
    // reads.
    QStringList database() const { return m_scratch.commandLine(); }
    // Writes the content into the test folder and returns the full path. A failed open or a short
    // write throws instead of leaving a partial file.
    QString filePath(const QString &name, const QByteArray &content) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("cannot write the test file");
        return file.fileName();
    }
    // Gives one "name|colour|url|event count" string per feed in id order. The LEFT JOIN keeps a
    // feed with no events as count 0. A fresh connection each time sees whatever the child process
    // committed.
    QStringList feedRows() const
    {
        const auto db = kelvory::server::Database::open(m_scratch.address());
        QSqlQuery query
            = db->run(QStringLiteral("SELECT f.name, f.colour, f.url, COUNT(e.id) FROM calendar_feeds f "
                                     "LEFT JOIN calendar_events e ON e.feed_id = f.id GROUP BY f.id ORDER BY f.id"));
        QStringList rows;
        while (query.next()) {
            rows.append(QStringLiteral("%1|%2|%3|%4")
                            .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                query.value(3).toString()));
        }
        return rows;
    }

private Q_SLOTS:
    // Runs once before any test, creating the account that every run names with --user.
    void initTestCase()
    {
        const auto db = kelvory::server::Database::open(m_scratch.address());
        kelvory::server::createUser(
            *db, QStringLiteral("kim@example.com"), QStringLiteral("kim"), {}, QStringLiteral("correct horse"));
    }

    // The account is named by its e-mail in upper case, which shows the lookup ignores case. The
    // name " Work " is stored trimmed and the colour lower-cased. The file feed has an empty url
    // column and the address feed an empty colour. Ids 1 and 2 hold because this slot runs first
    // and refusals add no feed.
    void addsFeedsFromFileAndAddress()
    {
        const Run fromFile = runServer(
            QStringList { QStringLiteral("add-feed"), QStringLiteral("--user"), QStringLiteral("KIM@example.com"),
                QStringLiteral("--name"), QStringLiteral(" Work "), QStringLiteral("--colour"),
                QStringLiteral("#0EA5E9"), QStringLiteral("--file"), filePath(QStringLiteral("work.ics"), calendar) }
            + database());
        QCOMPARE(fromFile.exitCode, 0);
        QCOMPARE(fromFile.out, QByteArray("Added calendar feed \"Work\" (id 1) with 2 events for kim.\n"));

        // The host serves the same calendar text, so the address feed also gets 2 events.
        m_host.serve(calendar);
        const Run fromAddress
            = runServer(QStringList { QStringLiteral("add-feed"), QStringLiteral("--user"), QStringLiteral("kim"),
                            QStringLiteral("--name"), QStringLiteral("Team"), QStringLiteral("--url"), m_host.url() }
                + database());
        QCOMPARE(fromAddress.exitCode, 0);
        QCOMPARE(fromAddress.out, QByteArray("Added calendar feed \"Team\" (id 2) with 2 events for kim.\n"));
        QCOMPARE(feedRows(),
            (QStringList { QStringLiteral("Work|#0ea5e9||2"), QStringLiteral("Team||%1|2").arg(m_host.url()) }));
    }

    // Exit code 2 marks malformed options, a missing or doubled source. Exit code 1 marks refusals
    // found once the options parse.
    void refusesWithAMessage_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        const QString user = QStringLiteral("--user");
        const QString name = QStringLiteral("--name");
        const QString file = QStringLiteral("--file");
        const QString url = QStringLiteral("--url");
        QTest::newRow("no source") << QStringList { user, "kim", name, "Work" } << 2
                                   << QByteArray("add-feed needs --user, --name and one of --file and --url");
        QTest::newRow("two sources") << QStringList { user, "kim", name, "Work", file, "a.ics", url, "http://x/" } << 2
                                     << QByteArray("add-feed needs --user, --name and one of --file and --url");
        QTest::newRow("unknown account") << QStringList { user, "nobody", name, "Work", file, "a.ics" } << 1
                                         << QByteArray("no account \"nobody\"");
        QTest::newRow("colour by name") << QStringList { user, "kim", name, "Work", "--colour", "teal", file, "a.ics" }
                                        << 1 << QByteArray("colour: Enter a colour as # and six hexadecimal digits.");
        QTest::newRow("blank name") << QStringList { user, "kim", name, " ", file, "a.ics" } << 1
                                    << QByteArray("name: This field may not be blank.");
        QTest::newRow("other scheme") << QStringList { user, "kim", name, "Work", url, "file:///etc/hosts" } << 1
                                      << QByteArray("url: Only http and https addresses can be fetched.");
        QTest::newRow("missing file") << QStringList { user, "kim", name, "Work", file, "/no/such.ics" } << 1
                                      << QByteArray("cannot read /no/such.ics");
        QTest::newRow("not iCalendar") << QStringList { user, "kim", name, "Work", file, "notes.txt" } << 1
                                       << QByteArray("notes.txt is not an iCalendar file");
        // The empty --url is swapped for the host's address, which answers 404 in this test.
        QTest::newRow("address refused") << QStringList { user, "kim", name, "Work", url, "" } << 1
                                         << QByteArray("cannot fetch the calendar: the server answered 404");
    }

    void refusesWithAMessage()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        // Relative file names live in the test folder; an empty --url means the host's address.
        for (qsizetype i = 0; i + 1 < options.size(); ++i) {
            // Relative names in the data only become real files here, because the data function
            // has no test folder path. "a.ics" stays relative and is never read, since those rows
            // fail earlier.
            if (options.at(i) == QLatin1String("--file") && options.at(i + 1) == QLatin1String("notes.txt"))
                options[i + 1] = filePath(QStringLiteral("notes.txt"), "Buy milk\n");
            if (options.at(i) == QLatin1String("--url") && options.at(i + 1).isEmpty())
                options[i + 1] = m_host.url();
        }
        // Every row sets the host to 404, but only rows that actually fetch reach it.
        m_host.serve("Not here", QHttpServerResponse::StatusCode::NotFound);
        // Snapshot the feeds so the final comparison proves a refusal writes no feed.
        const QStringList before = feedRows();
        const Run run = runServer(QStringList { QStringLiteral("add-feed") } + options + database());
        QCOMPARE(run.exitCode, exitCode);
        // Each message must carry the program prefix. The stderr text is printed when the check
        // fails.
        QVERIFY2(run.err.startsWith("kelvory-server: ") && run.err.contains(message), run.err.constData());
        // The error must not echo the fetched address.
        QVERIFY(!run.err.contains(m_host.url().toUtf8()));
        QCOMPARE(feedRows(), before);
    }
};

// The GUI-less main gives the event loop that runServer's wait spins.
QTEST_GUILESS_MAIN(AddFeedTest)
#include "test_add_feed.moc"
