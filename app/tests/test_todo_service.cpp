// The task service's requests, byte for byte, and how it reads the answers.

#include "await_task.h"
#include "models/json_read.h"
#include "platform/memory_secure_store.h"
#include "recording_server.h"
#include "service_call_fixture.h"
#include "services/api_client.h"
#include "services/api_exception.h"
#include "services/todo_service.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <ctime>
#include <functional>

using Response = RecordingServer::Response;
// Coroutine lambdas below declare their values before a co_await and build lists with <<:
// g++ 12 mishandles braced temporaries inside a co_await expression.
using Call = ServiceCallFixture<TodoService>::Call;
// Registers the callable type with Qt's meta-type system, which QTest::addColumn<Call> and QFETCH
// need to store it in and read it from data rows.
Q_DECLARE_METATYPE(Call)

namespace {

// A minimal task object with an id and a title, returned by the server for rows that create or
// update a task so that the service has something valid to read back.
const QByteArray taskAnswer = R"({"id":5,"title":"Pay rent"})";

using Fixture = ServiceCallFixture<TodoService>;

// No time spec is given, so Qt treats the result as local time and converts it through the
// process's time zone; reminderTimesAreSentInUtc depends on this.
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Sets the process's time zone for one test and puts the previous one back afterwards.
class ZoneOverride
{
public:
    // Records whether TZ was set, and its value, before overwriting it, because an unset TZ and an
    // empty one are not the same; tzset makes the C library reread the variable.
    explicit ZoneOverride(const QByteArray &zone) : m_wasSet(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // Restores the old value, or unsets TZ if it was unset, when the object goes out of scope, so
    // the override lasts only for the enclosing block.
    ~ZoneOverride()
    {
        if (m_wasSet)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Whether TZ existed at construction, which chooses between restoring it and unsetting it.
    bool m_wasSet;
    QByteArray m_previous;
};

} // namespace

class TestTodoService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsRequests_data();
    void sendsRequests();
    void reminderTimesAreSentInUtc();
    void attachUploadsOneFilePart();
    void downloadFetchesTheAttachmentAddress();
    void readsAnswers();
    void refusesWrongShapes_data();
    void refusesWrongShapes();
    void passesRefusalsOn();
};

// Each row has a coroutine that makes one service call, the answer the server gives, and the
// method, path and body the request must have. Bodies are compared as bytes, so key order, spacing
// and escaping all count.
void TestTodoService::sendsRequests_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("all tasks") << Call([](TodoService &s) -> QCoro::Task<> { co_await s.fetchTodos(); })
                               << QByteArray("[]") << QByteArray("GET") << "/api/todos/" << QByteArray();
    // A group id becomes a category query parameter on the same list path.
    QTest::newRow("tasks of a group") << Call([](TodoService &s) -> QCoro::Task<> { co_await s.fetchTodos(12); })
                                      << QByteArray("[]") << QByteArray("GET") << "/api/todos/?category=12"
                                      << QByteArray();
    QTest::newRow("groups") << Call([](TodoService &s) -> QCoro::Task<> { co_await s.fetchCategories(); })
                            << QByteArray("[]") << QByteArray("GET") << "/api/categories/" << QByteArray();
    // Both dates are sent as yyyy-MM-dd query parameters, for example 2025-03-03 and 2025-03-09.
    QTest::newRow("events") << Call(
        [](TodoService &s) -> QCoro::Task<> { co_await s.fetchEvents(QDate(2025, 3, 3), QDate(2025, 3, 9)); })
                            << QByteArray(R"({"events":[]})") << QByteArray("GET")
                            << "/api/calendar-events/?from=2025-03-03&to=2025-03-09" << QByteArray();

    // Only the title is set, yet every key is sent. Unset optionals become null, notes become "",
    // priority becomes 2, auto_complete becomes false and reminder_times becomes [].
    QTest::newRow("create with nothing optional: every key, nulls")
        << Call([](TodoService &s) -> QCoro::Task<> {
               const NewTodo todo { .title = "Pay rent" };
               co_await s.createTodo(todo);
           })
        << taskAnswer << QByteArray("POST") << "/api/todos/"
        << QByteArray(R"({"title":"Pay rent","notes":"","category":null,"priority":2,"due_date":null,)"
                      R"("due_time":null,"estimated_minutes":null,"auto_complete":false,"reminder_times":[]})");
    // The non-ASCII title goes out as raw UTF-8 with its quotes escaped, the newline in notes is
    // escaped as \n, year 999 is padded to 0999, and a UTC reminder is sent with milliseconds and
    // a Z suffix.
    QTest::newRow("create with every value, year 999")
        << Call([](TodoService &s) -> QCoro::Task<> {
               const NewTodo todo { .title = "Ölwechsel \"A\"",
                   .notes = "line\nbreak",
                   .categoryId = 4,
                   .priority = 3,
                   .dueDate = QDate(999, 3, 4),
                   .dueTime = "09:30",
                   .estimatedMinutes = 45,
                   .autoComplete = true,
                   .reminderTimes = QList<QDateTime>() << QDateTime(QDate(2025, 3, 4), QTime(8, 30), Qt::UTC) };
               co_await s.createTodo(todo);
           })
        << taskAnswer << QByteArray("POST") << "/api/todos/"
        << QByteArray("{\"title\":\"\xc3\x96lwechsel \\\"A\\\"\",\"notes\":\"line\\nbreak\",\"category\":4,"
                      "\"priority\":3,\"due_date\":\"0999-03-04\",\"due_time\":\"09:30\",\"estimated_minutes\":45,"
                      "\"auto_complete\":true,\"reminder_times\":[\"2025-03-04T08:30:00.000Z\"]}");

    // An update sends only the fields that are set. completed=false is still sent, so the test is
    // whether the field is present, not whether its value is true.
    QTest::newRow("update: only completed") << Call([](TodoService &s) -> QCoro::Task<> {
        const TodoUpdate update { .completed = false };
        co_await s.updateTodo(5, update);
    }) << taskAnswer << QByteArray("PATCH") << "/api/todos/5/"
                                            << QByteArray(R"({"completed":false})");
    // An update with nothing set still sends a PATCH, with the body {}.
    QTest::newRow("update: nothing") << Call([](TodoService &s) -> QCoro::Task<> {
        const TodoUpdate update;
        co_await s.updateTodo(5, update);
    }) << taskAnswer << QByteArray("PATCH")
                                     << "/api/todos/5/" << QByteArray("{}");
    // Keys come out in one fixed order, and reminders keep the order they were given (16:00 before
    // 08:00) rather than being sorted.
    QTest::newRow("update: every value, in order")
        << Call([](TodoService &s) -> QCoro::Task<> {
               const TodoUpdate update { .title = "t",
                   .notes = "n",
                   .categoryId = 4,
                   .priority = 1,
                   .dueDate = QDate(2025, 3, 4),
                   .dueTime = "17:00",
                   .estimatedMinutes = 30,
                   .autoComplete = false,
                   .completed = true,
                   .reminderTimes = QList<QDateTime>() << QDateTime(QDate(2025, 3, 4), QTime(16, 0), Qt::UTC)
                                                       << QDateTime(QDate(2025, 3, 4), QTime(8, 0), Qt::UTC) };
               co_await s.updateTodo(5, update);
           })
        << taskAnswer << QByteArray("PATCH") << "/api/todos/5/"
        << QByteArray(R"({"title":"t","notes":"n","category":4,"priority":1,"due_date":"2025-03-04",)"
                      R"("due_time":"17:00","estimated_minutes":30,"auto_complete":false,"completed":true,)"
                      R"("reminder_times":["2025-03-04T16:00:00.000Z","2025-03-04T08:00:00.000Z"]})");
    // Each clear flag sends null for its key and drops the value set beside it, so category 4, the
    // date, 17:00 and 30 minutes never appear in the body.
    QTest::newRow("update: clear flags win over values")
        << Call([](TodoService &s) -> QCoro::Task<> {
               const TodoUpdate update { .categoryId = 4,
                   .clearCategory = true,
                   .dueDate = QDate(2025, 3, 4),
                   .clearDueDate = true,
                   .dueTime = "17:00",
                   .clearDueTime = true,
                   .estimatedMinutes = 30,
                   .clearEstimate = true };
               co_await s.updateTodo(5, update);
           })
        << taskAnswer << QByteArray("PATCH") << "/api/todos/5/"
        << QByteArray(R"({"category":null,"due_date":null,"due_time":null,"estimated_minutes":null})");
    // A present but empty list is sent as [], which is different from leaving reminderTimes unset,
    // when the key is left out.
    QTest::newRow("update: empty reminder list removes all") << Call([](TodoService &s) -> QCoro::Task<> {
        const TodoUpdate update { .reminderTimes = QList<QDateTime>() };
        co_await s.updateTodo(5, update);
    }) << taskAnswer << QByteArray("PATCH") << "/api/todos/5/"
                                                             << QByteArray(R"({"reminder_times":[]})");
    QTest::newRow("update: year 999") << Call([](TodoService &s) -> QCoro::Task<> {
        const TodoUpdate update { .dueDate = QDate(999, 12, 31) };
        co_await s.updateTodo(5, update);
    }) << taskAnswer << QByteArray("PATCH")
                                      << "/api/todos/5/" << QByteArray(R"({"due_date":"0999-12-31"})");

    // Delete gets an empty answer, and both delete rows expect the path to end in a slash.
    QTest::newRow("delete") << Call([](TodoService &s) -> QCoro::Task<> { co_await s.deleteTodo(5); }) << QByteArray()
                            << QByteArray("DELETE") << "/api/todos/5/" << QByteArray();
    // std::nullopt for the parent is sent as an explicit null rather than left out.
    QTest::newRow("top-level group") << Call([](TodoService &s) -> QCoro::Task<> {
        co_await s.createCategory("Work", "#3b82f6", std::nullopt);
    }) << QByteArray(R"({"id":2,"name":"Work"})")
                                     << QByteArray("POST") << "/api/categories/"
                                     << QByteArray(R"({"name":"Work","color":"#3b82f6","parent":null})");
    QTest::newRow("nested group") << Call([](TodoService &s) -> QCoro::Task<> {
        co_await s.createCategory("Clients", "#ef4444", 2);
    }) << QByteArray(R"({"id":3,"name":"Clients"})")
                                  << QByteArray("POST") << "/api/categories/"
                                  << QByteArray(R"({"name":"Clients","color":"#ef4444","parent":2})");
    QTest::newRow("remove attachment") << Call([](TodoService &s) -> QCoro::Task<> { co_await s.removeAttachment(8); })
                                       << QByteArray() << QByteArray("DELETE") << "/api/attachments/8/" << QByteArray();
}

// Each row builds a fresh Fixture, so no server state or recorded request carries over between
// rows.
void TestTodoService::sendsRequests()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    Fixture().checkSingleRequest(call, answer, method, path, body);
}

// At 09:30 local time in a zone two hours ahead of UTC, the sent reminder must be 07:30Z. The
// inner block puts TZ back before the comparison, and the request is already recorded by then.
void TestTodoService::reminderTimesAreSentInUtc()
{
    Fixture f;
    f.server.setDefault(Response(200, taskAnswer));
    {
        const ZoneOverride twoHoursAhead("Africa/Johannesburg");
        const TodoUpdate update { .reminderTimes = QList<QDateTime> { local(2025, 3, 4, 9, 30) } };
        awaitTask(f.service.updateTodo(5, update));
    }
    QCOMPARE(f.server.requests().at(0).body, QByteArray(R"({"reminder_times":["2025-03-04T07:30:00.000Z"]})"));
}

// The upload must be a single form part named file that carries the filename, with the raw bytes
// as its body. The 201 answer is read back into an Attachment.
void TestTodoService::attachUploadsOneFilePart()
{
    Fixture f;
    f.server.setDefault(Response(201, R"({"id":8,"name":"plan.pdf","size_label":"3 B","url":"http://h/f/8/"})"));
    const Attachment attachment = awaitTask(f.service.attach(5, "%PD", "plan.pdf"));
    QCOMPARE(attachment.id(), 8);
    QCOMPARE(attachment.name(), "plan.pdf");

    const auto request = f.server.requests().at(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, "/api/todos/5/attachments/");
    const auto parts = request.parts();
    QCOMPARE(parts.size(), 1);
    QVERIFY(parts[0].headers.value("content-disposition").contains(R"(name="file"; filename="plan.pdf")"));
    QCOMPARE(parts[0].body, QByteArray("%PD"));
}

// The download requests the attachment's url as given, here pointing at the test server's base,
// and returns the body bytes unchanged.
void TestTodoService::downloadFetchesTheAttachmentAddress()
{
    Fixture f;
    f.server.on("GET", "/files/8/plan.pdf", Response(200, "%PDF-1.7", "application/pdf"));
    const QByteArray json = QStringLiteral(R"({"id":8,"url":"%1/files/8/plan.pdf"})").arg(f.server.base()).toUtf8();
    const Attachment attachment = Attachment::fromJson(JsonDocument::parse(json).root());
    QCOMPARE(awaitTask(f.service.downloadAttachment(attachment)), QByteArray("%PDF-1.7"));
    QCOMPARE(f.server.requests().at(0).path, "/files/8/plan.pdf");

    // Removing the routes first makes sure the 404 route is the one that answers.
    f.server.clearRoutes();
    f.server.on("GET", "/files/8/plan.pdf", Response(404, R"({"detail":"Not found."})"));
    QString message;
    try {
        awaitTask(f.service.downloadAttachment(attachment));
    } catch (const ApiException &error) {
        message = error.message();
    }
    // The user sees a fixed message, not the server's detail text.
    QCOMPARE(message, "Could not fetch that file.");
}

// Lists are returned in the order the server sent them (id 3 before id 1), and a task without a
// completed key still reads.
void TestTodoService::readsAnswers()
{
    Fixture f;
    f.server.on("GET", "/api/todos/", Response(200, R"([{"id":3,"title":"b","completed":true},{"id":1,"title":"a"}])"));
    const auto todos = awaitTask(f.service.fetchTodos());
    QCOMPARE(todos.size(), 2);
    QCOMPARE(todos[0].id(), 3);
    QVERIFY(todos[0].completed());
    QCOMPARE(todos[1].title(), "a");

    f.server.on(
        "GET", "/api/categories/", Response(200, R"([{"id":2,"name":"Work"},{"id":3,"name":"Clients","parent":2}])"));
    const auto groups = awaitTask(f.service.fetchCategories());
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[1].parent(), 2);

    const QString events = QStringLiteral("/api/calendar-events/?from=2025-03-03&to=2025-03-09");
    // The three calls below expect these answers in turn. A missing events key and a null one both
    // read as an empty list, and an event with no summary reads as Busy.
    f.server.on("GET", events, Response(200, "{}"));
    f.server.on("GET", events, Response(200, R"({"events":null})"));
    f.server.on("GET", events,
        Response(200, R"({"events":[{"id":1,"starts_at":"2025-03-04T08:00:00Z","ends_at":"2025-03-04T09:00:00Z"}]})"));
    // Each call to range starts a new request.
    const auto range = [&f] { return f.service.fetchEvents(QDate(2025, 3, 3), QDate(2025, 3, 9)); };
    QVERIFY(awaitTask(range()).isEmpty());
    QVERIFY(awaitTask(range()).isEmpty());
    QCOMPARE(awaitTask(range()).at(0).summary(), "Busy");

    // The returned task comes from the PATCH answer, so completed reflects what the server sent.
    f.server.on("PATCH", "/api/todos/5/", Response(200, R"({"id":5,"title":"Pay rent","completed":true})"));
    const TodoUpdate tick { .completed = true };
    QVERIFY(awaitTask(f.service.updateTodo(5, tick)).completed());
}

// Each row pairs a call with an answer whose JSON shape is wrong for it, and every one must raise
// FormatError.
void TestTodoService::refusesWrongShapes_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("answer");

    const Call todos = [](TodoService &s) -> QCoro::Task<> { co_await s.fetchTodos(); };
    const Call events
        = [](TodoService &s) -> QCoro::Task<> { co_await s.fetchEvents(QDate(2025, 3, 3), QDate(2025, 3, 9)); };
    const Call create = [](TodoService &s) -> QCoro::Task<> {
        const NewTodo todo { .title = "t" };
        co_await s.createTodo(todo);
    };
    QTest::newRow("tasks: an object") << todos << QByteArray(R"({"id":1,"title":"a"})");
    // One element whose id is text makes the whole list fail, not just that element.
    QTest::newRow("tasks: one id as text") << todos << QByteArray(R"([{"id":1,"title":"a"},{"id":"12","title":"b"}])");
    // An empty answer counts as a wrong shape for a list.
    QTest::newRow("tasks: empty answer") << todos << QByteArray();
    QTest::newRow("events: a list") << events << QByteArray("[]");
    QTest::newRow("events: events an object") << events << QByteArray(R"({"events":{}})");
    QTest::newRow("created task: a list") << create << QByteArray(R"([{"id":1,"title":"a"}])");
}

void TestTodoService::refusesWrongShapes()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, answer);

    Fixture f;
    // An empty answer is sent without a JSON content type.
    f.server.setDefault(Response(200, answer, answer.isEmpty() ? "" : "application/json"));
    QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(call(f.service)));
}

// A 400 answer reaches the caller as an ApiException that keeps the status code. The message is
// the text from the field's error list, without the field name.
void TestTodoService::passesRefusalsOn()
{
    Fixture f;
    f.server.setDefault(Response(400, R"({"title":["This field may not be blank."]})"));
    int status = 0;
    QString message;
    try {
        const NewTodo untitled;
        awaitTask(f.service.createTodo(untitled));
    } catch (const ApiException &error) {
        status = error.statusCode();
        message = error.message();
    }
    QCOMPARE(status, 400);
    QCOMPARE(message, "This field may not be blank.");
}

// Runs the tests without a GUI application; a core event loop is enough for the network calls.
QTEST_GUILESS_MAIN(TestTodoService)
#include "test_todo_service.moc"
