// Every operation of the task and sharing services against the real service, started in-process
// on a free loopback port with a temporary database.

#include "accounts/accounts.h"
#include "await_task.h"
#include "in_process_service.h"
#include "calendar/calendar_feeds.h"
#include "calendar/feed_settings.h"
#include "platform/memory_secure_store.h"
#include "services/api_client.h"
#include "services/api_exception.h"
#include "services/auth_service.h"
#include "services/share_service.h"
#include "services/todo_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace kelvory::server;

namespace {

// An iCalendar feed with one weekly event of 15 minutes, starting at 08:00 UTC and limited by
// COUNT to four occurrences.
const QByteArray weeklyStandup = "BEGIN:VCALENDAR\r\n"
                                 "VERSION:2.0\r\n"
                                 "PRODID:-//Kelvory tests//EN\r\n"
                                 "BEGIN:VEVENT\r\n"
                                 "UID:standup@tests\r\n"
                                 "DTSTAMP:20250301T000000Z\r\n"
                                 "DTSTART:20250303T080000Z\r\n"
                                 "DTEND:20250303T081500Z\r\n"
                                 "RRULE:FREQ=WEEKLY;COUNT=4\r\n"
                                 "SUMMARY:Standup\r\n"
                                 "END:VEVENT\r\n"
                                 "END:VCALENDAR\r\n";

// One signed-in person: a client of their own and both services over it.
struct Person
{
    MemorySecureStore store;
    ApiClient api;
    // These are declared after store and api, so both services are built over a client whose store
    // already exists.
    TodoService todos { &api };
    ShareService sharing { &api };

    Person(QNetworkAccessManager *network, const QString &base) : api(network, &store, base) { }
};

template<typename T> bool containsId(const QList<T> &items, qint64 id)
{
    // Matches on id() alone, so it works for any listed type that has one.
    return std::any_of(items.cbegin(), items.cend(), [id](const T &item) { return item.id() == id; });
}

template<typename T> T withId(const QList<T> &items, qint64 id)
{
    const auto found = std::find_if(items.cbegin(), items.cend(), [id](const T &item) { return item.id() == id; });
    // When the id is missing this returns a default-constructed T, so a later check fails on empty
    // values instead of crashing.
    return found == items.cend() ? T() : *found;
}

// The status of the refusal a call ends with, or 0 when it succeeds.
template<typename T> int refusalOf(QCoro::Task<T> task)
{
    // Only ApiException is caught; any other exception propagates and fails the test.
    try {
        awaitTask(std::move(task));
    } catch (const ApiException &error) {
        return error.statusCode();
    }
    return 0;
}

} // namespace

class TestEndToEndTasks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void groupsTasksAndReminders();
    void attachments();
    void calendarEvents();
    void sharingWithPeople();
    void publicLinks();

private:
    std::unique_ptr<Person> signIn(const QString &login);

    std::unique_ptr<InProcessService> m_service;
    QString m_base;
    QNetworkAccessManager m_network;
    // Set by the seed callback so calendarEvents can add a feed directly in the database for the
    // first user.
    qint64 m_annId = 0;
};

void TestEndToEndTasks::initTestCase()
{
    // The callback captures this because it runs during the service's construction and stores the
    // new user's id.
    m_service = std::make_unique<InProcessService>([this](Database &db) {
        m_annId = createUser(db, "ann@example.com", "ann", "Ann Lee", "correct horse");
        createUser(db, "bo@example.com", "bo", "Bo Berg", "battery staple");
    });
    QVERIFY(m_service->isRunning());
    m_base = m_service->baseUrl();
}

std::unique_ptr<Person> TestEndToEndTasks::signIn(const QString &login)
{
    // Each sign-in gets its own store and client, so two people's tokens never mix.
    auto person = std::make_unique<Person>(&m_network, m_base);
    AuthService auth(&person->api);
    // Any login other than "ann" gets the second account's password.
    awaitTask(auth.login(login, login == QLatin1String("ann") ? "correct horse" : "battery staple"));
    return person;
}

void TestEndToEndTasks::groupsTasksAndReminders()
{
    const auto ann = signIn("ann");
    TodoService &service = ann->todos;

    const Category work = awaitTask(service.createCategory("Work", "#3b82f6", std::nullopt));
    // The second group is created under the first; pathLabel joins the names with " / ".
    const Category clients = awaitTask(service.createCategory("Clients", "#ef4444", work.id()));
    QCOMPARE(clients.parent(), work.id());
    QCOMPARE(clients.pathLabel(), "Work / Clients");
    QVERIFY(clients.isMine());
    const auto groups = awaitTask(service.fetchCategories());
    QVERIFY(containsId(groups, work.id()) && containsId(groups, clients.id()));

    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QDateTime reminder(tomorrow, QTime(8, 45));
    // Priority 3 is expected to read back as "High", and the due date and time are expected to
    // come back combined in dueAt.
    const NewTodo report { .title = "Quarterly report",
        .notes = "Numbers from Bo",
        .categoryId = clients.id(),
        .priority = 3,
        .dueDate = tomorrow,
        .dueTime = "09:30",
        .estimatedMinutes = 45,
        .reminderTimes = { reminder } };
    const Todo created = awaitTask(service.createTodo(report));
    QCOMPARE(created.title(), "Quarterly report");
    QCOMPARE(created.categoryId(), clients.id());
    QCOMPARE(created.categoryName(), "Clients");
    QCOMPARE(created.priorityLabel(), "High");
    QCOMPARE(created.dueAt(), QDateTime(tomorrow, QTime(9, 30)));
    QCOMPARE(created.estimatedMinutes(), 45);
    QCOMPARE(created.reminders().size(), 1);
    QCOMPARE(created.reminders()[0].remindAt(), reminder);

    const NewTodo bare { .title = "Call the bank" };
    const Todo plain = awaitTask(service.createTodo(bare));
    // A task created with only a title has no due date, no group and no reminders.
    QVERIFY(!plain.dueDate() && !plain.categoryId() && plain.reminders().isEmpty());

    QVERIFY(containsId(awaitTask(service.fetchTodos()), plain.id()));
    // A group's tasks include those of its sub-groups.
    const auto inWork = awaitTask(service.fetchTodos(work.id()));
    QVERIFY(containsId(inWork, created.id()));
    // The task without a group is absent from the group's list.
    QVERIFY(!containsId(inWork, plain.id()));

    // An update that sets only completed leaves every other field unchanged.
    const TodoUpdate tick { .completed = true };
    QVERIFY(awaitTask(service.updateTodo(created.id(), tick)).completed());
    // A group id is given together with clearCategory, and the asserts below expect the clear to
    // win. The explicit empty reminder list removes the reminder.
    const TodoUpdate clear { .categoryId = work.id(),
        .clearCategory = true,
        .clearDueDate = true,
        .clearDueTime = true,
        .clearEstimate = true,
        .reminderTimes = QList<QDateTime>() };
    const Todo cleared = awaitTask(service.updateTodo(created.id(), clear));
    QVERIFY(!cleared.categoryId() && !cleared.dueDate() && !cleared.dueTime() && !cleared.estimatedMinutes());
    QVERIFY(cleared.reminders().isEmpty());
    // The completion from the earlier update and the untouched notes both survive the clearing
    // update.
    QVERIFY(cleared.completed());
    QCOMPARE(cleared.notes(), "Numbers from Bo");

    awaitTask(service.deleteTodo(plain.id()));
    QVERIFY(!containsId(awaitTask(service.fetchTodos()), plain.id()));
    // Deleting a task that is already gone is refused with 404.
    QCOMPARE(refusalOf(service.deleteTodo(plain.id())), 404);
}

void TestEndToEndTasks::attachments()
{
    const auto ann = signIn("ann");
    TodoService &service = ann->todos;
    const NewTodo trip { .title = "Plan the trip" };
    const Todo todo = awaitTask(service.createTodo(trip));

    // Starts with a PDF header followed by 2048 filler bytes, so the downloaded bytes can be
    // compared exactly.
    const QByteArray bytes = QByteArray("%PDF-1.7\n") + QByteArray(2048, 'x');
    const Attachment attachment = awaitTask(service.attach(todo.id(), bytes, "route \"A\".pdf"));
    // A name with quotes and a space comes back exactly as given.
    QCOMPARE(attachment.name(), "route \"A\".pdf");
    QVERIFY(!attachment.sizeLabel().isEmpty());
    QCOMPARE(awaitTask(service.downloadAttachment(attachment)), bytes);
    const auto listed = withId(awaitTask(service.fetchTodos()), todo.id());
    QCOMPARE(listed.attachments().size(), 1);

    // Another person can neither download nor remove it.
    const auto bo = signIn("bo");
    // Another account gets 404, not 403, for both download and removal.
    QCOMPARE(refusalOf(bo->todos.downloadAttachment(attachment)), 404);
    QCOMPARE(refusalOf(bo->todos.removeAttachment(attachment.id())), 404);

    awaitTask(service.removeAttachment(attachment.id()));
    QVERIFY(withId(awaitTask(service.fetchTodos()), todo.id()).attachments().isEmpty());
}

void TestEndToEndTasks::calendarEvents()
{
    // The feed is added straight into the database for the first user, bypassing the API; its
    // colour is checked against the events below.
    addCalendarFeed(m_service->database(), m_annId, FeedSettings { "Team", QStringLiteral("#22c55e"), std::nullopt }, weeklyStandup);
    const auto ann = signIn("ann");
    // The range holds only the second weekly occurrence, so exactly one event is expected.
    const auto events = awaitTask(ann->todos.fetchEvents(QDate(2025, 3, 10), QDate(2025, 3, 16)));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].summary(), "Standup");
    // Each occurrence keeps the rule's 08:00–08:15 UTC times.
    QCOMPARE(events[0].startsAt(), QDateTime(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC));
    QCOMPARE(events[0].endsAt(), QDateTime(QDate(2025, 3, 10), QTime(8, 15), Qt::UTC));
    QCOMPARE(events[0].colour(), QColor::fromRgb(0x22, 0xc5, 0x5e));
    // A week well past the fourth occurrence is empty because COUNT ends the series.
    QVERIFY(awaitTask(ann->todos.fetchEvents(QDate(2025, 5, 1), QDate(2025, 5, 7))).isEmpty());
}

void TestEndToEndTasks::sharingWithPeople()
{
    const auto ann = signIn("ann");
    const auto bo = signIn("bo");
    const Category home = awaitTask(ann->todos.createCategory("Home", "#14b8a6", std::nullopt));
    const NewTodo paint { .title = "Paint the fence", .categoryId = home.id() };
    const Todo fence = awaitTask(ann->todos.createTodo(paint));
    // A target that sets only the group id shares the group, not one task.
    const ShareTarget group { .categoryId = home.id() };

    const SharingInfo none = awaitTask(ann->sharing.fetch(group));
    QVERIFY(none.shares().isEmpty() && !none.link());

    const Share invited = awaitTask(ann->sharing.invite("bo@example.com", "read", group));
    // An email that belongs to an account gives an invited share.
    QVERIFY(invited.isInvited());
    QCOMPARE(invited.access(), "read");
    const Share waiting = awaitTask(ann->sharing.invite("cy@example.com", "write", group));
    // An email with no account gives a waiting share with an invite link.
    QVERIFY(waiting.isWaiting());
    QVERIFY(!waiting.inviteUrl().isEmpty());
    // Inviting the same person to the same target again is refused with 400.
    QCOMPARE(refusalOf(ann->sharing.invite("bo@example.com", "read", group)), 400);

    const auto invitations = awaitTask(bo->sharing.fetchInvitations());
    QCOMPARE(invitations.size(), 1);
    QCOMPARE(invitations[0].targetName(), "Home");
    QCOMPARE(invitations[0].fromEmail(), "ann@example.com");
    // A read share cannot edit.
    QVERIFY(!invitations[0].canEdit());
    awaitTask(bo->sharing.acceptInvitation(invitations[0].id()));
    QVERIFY(awaitTask(bo->sharing.fetchInvitations()).isEmpty());

    // Once the invitation is accepted, the invited account sees the group with read access.
    QCOMPARE(withId(awaitTask(bo->todos.fetchCategories()), home.id()).access(), "read");
    const Todo seen = withId(awaitTask(bo->todos.fetchTodos()), fence.id());
    QVERIFY(!seen.canEdit());
    // The shared task reports its owner's display name.
    QCOMPARE(seen.ownerName(), "Ann Lee");
    const TodoUpdate tick { .completed = true };
    // With read access, an update is refused with 403.
    QCOMPARE(refusalOf(bo->todos.updateTodo(fence.id(), tick)), 403);

    // Raising the access level takes effect at once, with no new invitation.
    const Share writer = awaitTask(ann->sharing.setAccess(invited.id(), "write"));
    QCOMPARE(writer.access(), "write");
    QVERIFY(awaitTask(bo->todos.updateTodo(fence.id(), tick)).completed());

    const SharingInfo info = awaitTask(ann->sharing.fetch(group));
    // Both the accepted share and the waiting one are listed.
    QCOMPARE(info.shares().size(), 2);
    const Share accepted = withId(info.shares(), invited.id());
    QCOMPARE(accepted.person(), "Bo Berg");
    // An accepted share is neither waiting nor invited, and it names the person.
    QVERIFY(!accepted.isWaiting() && !accepted.isInvited());

    awaitTask(ann->sharing.revoke(invited.id()));
    // Revoking removes both the group and its task from the other account's lists.
    QVERIFY(!containsId(awaitTask(bo->todos.fetchCategories()), home.id()));
    QVERIFY(!containsId(awaitTask(bo->todos.fetchTodos()), fence.id()));

    // An invitation to a task, declined.
    const ShareTarget task { .todoId = fence.id() };
    awaitTask(ann->sharing.invite("bo@example.com", "write", task));
    const auto offered = awaitTask(bo->sharing.fetchInvitations());
    QCOMPARE(offered.size(), 1);
    // A write share on a task can edit.
    QVERIFY(offered[0].canEdit());
    awaitTask(bo->sharing.declineInvitation(offered[0].id()));
    QVERIFY(awaitTask(bo->sharing.fetchInvitations()).isEmpty());
    // A declined invitation leaves the task out of the other account's list.
    QVERIFY(!containsId(awaitTask(bo->todos.fetchTodos()), fence.id()));
}

void TestEndToEndTasks::publicLinks()
{
    const auto ann = signIn("ann");
    const NewTodo gift { .title = "Buy a gift" };
    const Todo todo = awaitTask(ann->todos.createTodo(gift));
    const ShareTarget target { .todoId = todo.id() };

    const PublicLink link = awaitTask(ann->sharing.publish(target));
    // The public URL lives under the service's own base address.
    QVERIFY(link.url().startsWith(m_base));
    // A new link shows completed tasks and has no views yet.
    QVERIFY(link.showCompleted());
    QCOMPARE(link.viewCount(), 0);

    QNetworkAccessManager visitor;
    const auto open = [&visitor](const QString &url) {
        // The unique_ptr owns the reply and deletes it on return, so each visit leaves nothing
        // behind.
        std::unique_ptr<QNetworkReply> reply(visitor.get(QNetworkRequest(QUrl(url))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // Waits at most five seconds; a reply that has not finished by then reads as status 0.
        finished.wait(5000);
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    QCOMPARE(open(link.url()), 200);

    const PublicLink hidden = awaitTask(ann->sharing.setShowCompleted(link.id(), false));
    QVERIFY(!hidden.showCompleted());
    const SharingInfo info = awaitTask(ann->sharing.fetch(target));
    QVERIFY(info.link());
    QCOMPARE(info.link()->id(), link.id());
    // The single anonymous visit above is counted and its time is recorded.
    QCOMPARE(info.link()->viewCount(), 1);
    QVERIFY(info.link()->lastViewedAt());

    const PublicLink rotated = awaitTask(ann->sharing.rotate(link.id()));
    // Rotating keeps the link but gives it a new URL; the old URL then returns 404.
    QVERIFY(rotated.url() != link.url());
    QCOMPARE(open(link.url()), 404);
    QCOMPARE(open(rotated.url()), 200);

    awaitTask(ann->sharing.unpublish(rotated.id()));
    QVERIFY(!awaitTask(ann->sharing.fetch(target)).link());
    // Once unpublished, the link is gone from the sharing info and its URL returns 404.
    QCOMPARE(open(rotated.url()), 404);
}

QTEST_GUILESS_MAIN(TestEndToEndTasks)
#include "test_end_to_end_tasks.moc"
