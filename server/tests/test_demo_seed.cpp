// The demo account's data: what one run of seed-demo gives, and that a second run replaces it with
// the same again, relative to today, keeping the signed-in session.

#include "accounts/users.h"
#include "attachments/attachment_files.h"
#include "demo/demo_accounts.h"
#include "demo/demo_seed.h"
#include "support/service_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using Json = nlohmann::ordered_json;

namespace {

// Renders a JSON null as "-" so that an absent value still takes its slot in a joined line, and
// reads any other value as a string; for example, a task with no due time gives "-" in its fourth
// field.
QString text(const Json &value)
{
    return value.is_null() ? QStringLiteral("-") : QString::fromStdString(value.get<std::string>());
}

// What the demo person sees, one line per task, group, invitation and event.
struct DemoView
{
    // One line per task, in the order the list answered, as title|group|due date|due
    // time|access|reminder count|attachment count.
    QStringList tasks;
    // One line per group, as name<parent name|access; a top-level group shows "-" as its parent,
    // as in "Team offsite<-|write".
    QStringList groups;
    // One line per invitation, as target name|sender address|access.
    QStringList invitations;
    // One line per event in the current Monday-to-Sunday week, as summary|start, with "|all day"
    // added for all-day events.
    QStringList events;
    // The task list as answered, kept for fields that the lines leave out, such as auto_complete.
    Json rawTasks;
};

} // namespace

class DemoSeedTest : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and used by the first slot; the data-driven slot builds its own
    // fixture for each row.
    std::unique_ptr<ServiceFixture> m_service;

    // Throws on any status but 200, naming the path and the status, so a failed call stops the
    // test instead of letting an error body be compared as data.
    Json get(const QString &path, const QString &token)
    {
        const Answer answer = m_service->send("GET", path, {}, token);
        if (answer.status != 200)
            throw std::runtime_error(("GET " + path + " answered " + QString::number(answer.status)).toStdString());
        return answer.json();
    }

    // Builds the snapshot from four GETs made with one token; since each list keeps its server
    // order, comparing two snapshots also checks that order.
    DemoView view(const QString &token)
    {
        DemoView result;
        result.rawTasks = get(QStringLiteral("/api/todos/"), token);
        for (const Json &task : result.rawTasks) {
            // Only the counts of reminders and attachments go into the line, so no row id enters
            // it.
            result.tasks.append(QStringList { text(task.at("title")), text(task.at("category_name")),
                text(task.at("due_date")), text(task.at("due_time")), text(task.at("access")),
                QString::number(task.at("reminders").size()), QString::number(task.at("attachments").size()) }
                                    .join(QLatin1Char('|')));
        }
        for (const Json &group : get(QStringLiteral("/api/categories/"), token))
            result.groups.append(text(group.at("name")) + QLatin1Char('<') + text(group.at("parent_name"))
                + QLatin1Char('|') + text(group.at("access")));
        for (const Json &invitation : get(QStringLiteral("/api/invitations/"), token))
            result.invitations.append(text(invitation.at("target_name")) + QLatin1Char('|')
                + text(invitation.at("from_email")) + QLatin1Char('|') + text(invitation.at("access")));
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek steps back to
        // this week's Monday; on a Thursday (4) it adds -3 days, and the range ends six days
        // later.
        const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
        const Json events = get(QStringLiteral("/api/calendar-events/?from=%1&to=%2")
                                    .arg(monday.toString(Qt::ISODate), monday.addDays(6).toString(Qt::ISODate)),
            token);
        // Without ids: a refill makes new rows, and new rows get new ids.
        for (const Json &event : events.at("events"))
            result.events.append(text(event.at("summary")) + QLatin1Char('|') + text(event.at("starts_at"))
                + (event.at("all_day").get<bool>() ? QStringLiteral("|all day") : QString()));
        return result;
    }

    // Asks for the path of a file named "x" only to find the attachment directory, then counts the
    // plain files in it; "x" need not exist.
    int attachmentFiles()
    {
        const QFileInfo anyFile(kelvory::server::attachmentFilePath(m_service->db(), QStringLiteral("x")));
        return static_cast<int>(anyFile.dir().entryList(QDir::Files).size());
    }

private Q_SLOTS:
    void initTestCase() { m_service = std::make_unique<ServiceFixture>(); }

    void fillsTheDemoAccountAndRefillsItTheSame()
    {
        // Seeds the data with the default password, then signs in as the demo person; this token
        // must stay valid across the second run.
        const QString password = QString::fromLatin1(kelvory::server::defaultDemoPassword);
        const qint64 demoId = kelvory::server::seedDemo(m_service->db(), password);
        const QString token = m_service->signIn(QString::fromLatin1(kelvory::server::demoEmail), password);
        QVERIFY(!token.isEmpty());
        const DemoView first = view(token);

        // The demo person's own tasks span yesterday to a week from today, with every kind of detail.
        const QDate today = QDate::currentDate();
        // Starting a year ahead and a year back lets the first dated own task set both bounds; if
        // no own task had a date, the checks below would fail.
        QDate earliest = today.addYears(1);
        QDate latest = today.addYears(-1);
        int own = 0;
        int shared = 0;
        int autoCompleting = 0;
        int withReminders = 0;
        int withAttachment = 0;
        // Any task whose access is not "owner" counts as shared and takes no part in the date
        // range or the detail tallies.
        for (const Json &task : first.rawTasks) {
            if (text(task.at("access")) != QLatin1String("owner")) {
                ++shared;
                continue;
            }
            ++own;
            if (!task.at("due_date").is_null()) {
                const QDate due = QDate::fromString(text(task.at("due_date")), Qt::ISODate);
                earliest = std::min(earliest, due);
                latest = std::max(latest, due);
            }
            autoCompleting += task.at("auto_complete").get<bool>() ? 1 : 0;
            withReminders += task.at("reminders").empty() ? 0 : 1;
            withAttachment += task.at("attachments").empty() ? 0 : 1;
        }
        QVERIFY2(own >= 20 && own <= 30, qPrintable(QString::number(own)));
        QCOMPARE(shared, 3);
        QCOMPARE(earliest, today.addDays(-1));
        QCOMPARE(latest, today.addDays(7));
        QCOMPARE(autoCompleting, 1);
        QCOMPARE(withAttachment, 1);
        QVERIFY(withReminders >= 3);
        // A task in Clients yields "|Clients|" from its group field, between the title and the due
        // date.
        QVERIFY(first.tasks.filter(QStringLiteral("|Clients|")).size() >= 3);

        QCOMPARE(first.groups.size(), 5);
        QVERIFY(first.groups.contains(QStringLiteral("Clients<Work|owner")));
        QVERIFY(first.groups.contains(QStringLiteral("Team offsite<-|write")));
        // Exactly one invitation is pending, and it is for read access.
        QCOMPARE(first.invitations, QStringList { QStringLiteral("Book club|alex@example.com|read") });
        QVERIFY(first.events.size() >= 10);
        QCOMPARE(first.events.filter(QStringLiteral("|all day")).size(), 1);
        QCOMPARE(attachmentFiles(), 1);

        // A second run gives the same again and keeps the session; the old file is gone.
        QCOMPARE(kelvory::server::seedDemo(m_service->db(), password), demoId);
        const DemoView second = view(token);
        QCOMPARE(second.tasks, first.tasks);
        QCOMPARE(second.groups, first.groups);
        QCOMPARE(second.invitations, first.invitations);
        QCOMPARE(second.events, first.events);
        // Still one file after the refill, so the first run's attachment file was removed and not
        // left beside the new one.
        QCOMPARE(attachmentFiles(), 1);
        QCOMPARE(m_service->send("GET", QStringLiteral("/api/auth/me/"), {}, token).status, 200);
        // The sharer account also accepts the same password after the refill.
        QVERIFY(!m_service->signIn(QString::fromLatin1(kelvory::server::demoSharerEmail), password).isEmpty());
    }

    // Each row's existing account clashes with the demo account on one field; taken is the start
    // of the expected error message.
    void leavesAPersonsAccountWithADemoNameAlone_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("taken");
        QTest::newRow("user name") << "sam@home.example"
                                   << "sam"
                                   << "the user name \"sam\"";
        QTest::newRow("address") << "alex@example.com"
                                 << "alexk"
                                 << "the address alex@example.com";
    }

    void leavesAPersonsAccountWithADemoNameAlone()
    {
        QFETCH(QString, email);
        QFETCH(QString, username);
        QFETCH(QString, taken);
        // A fresh fixture, so no demo account seeded by the other slot is present.
        ServiceFixture service;
        service.addUser(email, username);
        const QString token = service.signIn(username);
        QCOMPARE(service.send("POST", QStringLiteral("/api/todos/"), R"({"title":"My own task"})", token).status, 201);

        // seedDemo must throw DemoAccountConflict; reaching QFAIL means it returned normally, and
        // any other exception type leaves this block.
        try {
            kelvory::server::seedDemo(service.db(), QString::fromLatin1(kelvory::server::defaultDemoPassword));
            QFAIL("seed-demo went ahead");
        } catch (const kelvory::server::DemoAccountConflict &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(taken), error.what());
        }
        // The person's single task is untouched, and the absence of a demo user name shows that no
        // part of the demo account was written.
        const Json tasks = service.send("GET", QStringLiteral("/api/todos/"), {}, token).json();
        QCOMPARE(tasks.size(), std::size_t { 1 });
        QCOMPARE(text(tasks.at(0).at("title")), QStringLiteral("My own task"));
        QVERIFY(!kelvory::server::findUserByUsername(service.db(), QString::fromLatin1(kelvory::server::demoUsername)));
    }
};

QTEST_GUILESS_MAIN(DemoSeedTest)
#include "test_demo_seed.moc"
