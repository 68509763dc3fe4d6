#include "models/json_document.h"
#include "models/record_read.h"
#include "platform/memory_secure_store.h"
#include "platform/memory_shared_store.h"
#include "providers/auth_provider.h"
#include "providers/todo_provider.h"
#include "recording_server.h"
#include "services/api_client.h"
#include "services/settings_service.h"
#include "views/attachment_list_state.h"
#include "views/picker_text.h"
#include "views/saved_copy.h"
#include "views/share_facts.h"
#include "views/share_screen_state.h"
#include "views/task_detail_facts.h"
#include "views/todo_editor_state.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Response = RecordingServer::Response;

// Wraps one object in brackets so the list reader used for server answers can parse it, then takes
// its single entry.
Todo readTodo(const QByteArray &json)
{
    return json::readList<Todo>(json::answerRoot(JsonDocument::parse('[' + json + ']'))).first();
}

// The same wrapping for any record type the readers support, such as shares, links and
// attachments.
template<typename T> T readOne(const QByteArray &json)
{
    return json::readList<T>(json::answerRoot(JsonDocument::parse('[' + json + ']'))).first();
}

// The task state over a recording server, as the screens use it.
struct Fixture
{
    // Members are built in declaration order, so the server, network and stores exist before
    // ApiClient takes the server's base address and the provider takes the client.
    RecordingServer server;
    QNetworkAccessManager network;
    MemorySecureStore secureStore;
    MemorySharedStore sharedStore;
    SettingsService settings { &sharedStore };
    ApiClient api { &network, &secureStore, server.base() };
    TodoProvider todos { &api, &settings };

    Fixture()
    {
        api.setTransferTimeout(5000);
        // These routes give the provider's list reloads an answer, so tests route only the calls
        // they examine.
        server.on("GET", "/api/todos/", Response(200, "[]"));
        server.on("GET", "/api/categories/", Response(200, "[]"));
        server.on("GET", "/api/invitations/", Response(200, "[]"));
    }

    // The requests sent other than the reloads of the lists.
    QList<RecordingServer::Request> changes() const
    {
        // Only GETs on those three exact paths are dropped; a GET with a query, such as the
        // sharing reads, stays in the result.
        QList<RecordingServer::Request> sent;
        for (const RecordingServer::Request &request : server.requests()) {
            if (request.method != "GET" || !(request.path == "/api/todos/" || request.path == "/api/categories/"
                                               || request.path == "/api/invitations/"))
                sent.append(request);
        }
        return sent;
    }
};

// The due time "9:5" checks that a short time is padded to "09:05"; the 90 minutes show as "1h
// 30m", and the single reminder is sent back as 07:00 UTC.
const QByteArray kOwnTask = R"({"id":5,"title":"Call the bank","notes":"About the loan","category":4,
    "category_name":"Home","priority":3,"due_date":"2025-03-04","due_time":"9:5","estimated_minutes":90,
    "auto_complete":true,"access":"owner","reminders":[{"id":1,"remind_at":"2025-03-04T07:00:00Z"}]})";

} // namespace

using EditorChange = std::function<void(TodoEditorState &)>;
using ShareAction = std::function<void(ShareScreenState &)>;
// Declaring the function types as metatypes lets the data rows carry an edit or action lambda
// through QFETCH.
Q_DECLARE_METATYPE(EditorChange)
Q_DECLARE_METATYPE(ShareAction)

class TestTaskScreens : public QObject
{
    Q_OBJECT

private slots:
    void reminderLabels_data();
    void reminderLabels();
    void agoTexts_data();
    void agoTexts();
    void shareLines();
    void typedDates_data();
    void typedDates();
    void typedTimes_data();
    void typedTimes();
    void safeFileNames_data();
    void safeFileNames();
    void savedCopiesNeverOverwrite();
    void detailFacts();

    void editorStartsFromTheTask();
    void editorReminderRules();
    void editorChipsFollowTheText();
    void editorSendsEveryValue_data();
    void editorSendsEveryValue();
    void editorRefusesBeforeSending_data();
    void editorRefusesBeforeSending();
    void editorKeepsValuesWhenTheServiceRefuses();
    void editorGroupChoices();

    void attachmentCopyIsSavedBesideEarlierOnes();
    void attachmentOverTheLimitNeverTravels();
    void attachmentRemovalFailureIsShown();

    void shareFlows_data();
    void shareFlows();
    void shareInviteChecksTheAddress();
    void shareDropsAChangeWhileOneRuns();
    void shareLoadFailureThenRetry();
};

void TestTaskScreens::reminderLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("label");
    // The index is zero-based, and the last of count always reads "Final reminder"; the others get
    // English ordinals of index + 1, so 112 takes "th" like 12 while 21 takes "st".
    QTest::newRow("single") << 0 << 1 << "Final reminder";
    QTest::newRow("first of four") << 0 << 4 << "1st reminder";
    QTest::newRow("second of four") << 1 << 4 << "2nd reminder";
    QTest::newRow("third of four") << 2 << 4 << "3rd reminder";
    QTest::newRow("last of four") << 3 << 4 << "Final reminder";
    // Index 3 of 4 is the last and reads Final, but index 3 of 9 is not, so it reads 4th.
    QTest::newRow("fourth") << 3 << 9 << "4th reminder";
    QTest::newRow("11th") << 10 << 30 << "11th reminder";
    QTest::newRow("12th") << 11 << 30 << "12th reminder";
    QTest::newRow("13th") << 12 << 30 << "13th reminder";
    QTest::newRow("21st") << 20 << 30 << "21st reminder";
    QTest::newRow("112th") << 111 << 200 << "112th reminder";
}

void TestTaskScreens::reminderLabels()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, label);
    QCOMPARE(Reminder::labelFor(index, count), label);
}

void TestTaskScreens::agoTexts_data()
{
    QTest::addColumn<qint64>("secondsBefore");
    QTest::addColumn<QString>("text");
    // Anything under a minute, including a moment in the future, reads "just now"; longer spans
    // are floored to whole units, so 90 s is 1m.
    QTest::newRow("in the future") << qint64(-3600) << "just now";
    QTest::newRow("59 s") << qint64(59) << "just now";
    QTest::newRow("90 s") << qint64(90) << "1m ago";
    QTest::newRow("59 min") << qint64(59 * 60 + 59) << "59m ago";
    QTest::newRow("2 h") << qint64(2 * 3600 + 10) << "2h ago";
    // From a day on, days are counted up to 29; from 30 days on, months are counted as whole
    // 30-day steps, so 59 days is 1mo and 365 days is 12mo.
    QTest::newRow("25 h") << qint64(25 * 3600) << "1d ago";
    QTest::newRow("29 days") << qint64(29 * 86400) << "29d ago";
    QTest::newRow("30 days") << qint64(30 * 86400) << "1mo ago";
    QTest::newRow("59 days") << qint64(59 * 86400) << "1mo ago";
    QTest::newRow("365 days") << qint64(365 * 86400) << "12mo ago";
}

void TestTaskScreens::agoTexts()
{
    QFETCH(qint64, secondsBefore);
    QFETCH(QString, text);
    // A fixed now keeps the expected texts independent of the clock.
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
    QCOMPARE(ShareFacts::ago(now.addSecs(-secondsBefore), now), text);
}

void TestTaskScreens::shareLines()
{
    const QDateTime now = QDateTime::fromString(QStringLiteral("2025-06-01T12:00:00Z"), Qt::ISODate);
    // The count is singular only at 1, and a last_viewed_at adds the opened time: 10:00 to 12:00
    // UTC is 2h ago.
    QCOMPARE(ShareFacts::viewsLine(readOne<PublicLink>(R"({"id":1,"url":"u","view_count":0})"), now), "0 views");
    QCOMPARE(ShareFacts::viewsLine(readOne<PublicLink>(R"({"id":1,"url":"u","view_count":1})"), now), "1 view");
    QCOMPARE(ShareFacts::viewsLine(
                 readOne<PublicLink>(R"({"id":1,"url":"u","view_count":3,"last_viewed_at":"2025-06-01T10:00:00Z"})"), now),
        "3 views · last opened 2h ago");

    const Share waiting = readOne<Share>(R"({"id":1,"email":"al@example.com","status":"waiting","invite_url":"u"})");
    const Share invited = readOne<Share>(R"({"id":2,"email":"bo@example.com","status":"invited","person":"Bo"})");
    const Share seen = readOne<Share>(
        R"({"id":3,"email":"c@example.com","status":"accepted","last_seen_at":"2025-05-31T11:00:00Z"})");
    const Share plain = readOne<Share>(R"({"id":4,"email":"d@example.com","status":"accepted"})");
    // A waiting share has no account behind the address, and an invited one is pending. An
    // accepted share with last_seen_at shows how long ago, here 25 h and so 1d; without it, the
    // status falls back to the address.
    QCOMPARE(ShareFacts::statusLine(waiting, now), "No Kelvory account on that address yet");
    QCOMPARE(ShareFacts::statusLine(invited, now), "Waiting for them to accept");
    QCOMPARE(ShareFacts::statusLine(seen, now), "Last opened 1d ago");
    QCOMPARE(ShareFacts::statusLine(plain, now), "d@example.com");
    // The person's name is preferred over the address, and initials are upper-cased, with one
    // letter when the name has only one.
    QCOMPARE(ShareFacts::personName(invited), "Bo");
    QCOMPARE(ShareFacts::personName(waiting), "al@example.com");
    QCOMPARE(ShareFacts::initials(waiting), "AL");
    QCOMPARE(ShareFacts::initials(readOne<Share>(R"({"id":5,"email":"x"})")), "X");
}

void TestTaskScreens::typedDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // Today is fixed at 1 June 2025: a date without a year takes 2025, "tomorrow" gives 2 June,
    // slashed numbers read month first, and a two-digit 27 becomes 2027.
    QTest::newRow("ISO") << "2026-03-04" << QDate(2026, 3, 4);
    QTest::newRow("US numbers") << "3/4/2026" << QDate(2026, 3, 4);
    QTest::newRow("two-digit year") << "3/4/27" << QDate(2027, 3, 4);
    QTest::newRow("month name first") << "Mar 4 2026" << QDate(2026, 3, 4);
    QTest::newRow("day first") << "4 Mar 2026" << QDate(2026, 3, 4);
    QTest::newRow("without a year") << "Mar 4" << QDate(2025, 3, 4);
    QTest::newRow("today") << "Today" << QDate(2025, 6, 1);
    QTest::newRow("tomorrow at the month's end") << "tomorrow" << QDate(2025, 6, 2);
    // A day that does not exist, words not understood and empty text all give a null QDate.
    QTest::newRow("no such day") << "2026-02-30" << QDate();
    QTest::newRow("words") << "next week" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestTaskScreens::typedDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(PickerText::parseDate(text, QDate(2025, 6, 1)), date);
}

void TestTaskScreens::typedTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time");
    QTest::newRow("24-hour") << "14:30" << "14:30";
    // Bare digits split their last two off as minutes, so 930 is 09:30, and a lone hour gets :00.
    QTest::newRow("digits only") << "1430" << "14:30";
    QTest::newRow("three digits") << "930" << "09:30";
    QTest::newRow("hour only") << "9" << "09:00";
    QTest::newRow("dot") << "9.30" << "09:30";
    QTest::newRow("pm") << "2:30 pm" << "14:30";
    // With am or pm, 12 am is midnight and 12 pm is noon, and an hour above 12 is refused; any
    // refused or out-of-range text gives an empty string.
    QTest::newRow("12 am is midnight") << "12am" << "00:00";
    QTest::newRow("12 pm is noon") << "12 PM" << "12:00";
    QTest::newRow("hour out of range") << "25:00" << "";
    QTest::newRow("13 pm") << "13pm" << "";
    QTest::newRow("minute out of range") << "10:75" << "";
    QTest::newRow("words") << "noon" << "";
}

void TestTaskScreens::typedTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, time);
    QCOMPARE(PickerText::timeText(text), time);
}

void TestTaskScreens::safeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "notes.txt" << "notes.txt";
    // Only the last segment after a slash or backslash is kept. A name left empty or as .. becomes
    // "attachment", refused and control characters become underscores, and a leading dot stays.
    QTest::newRow("directory parts") << "../../etc/passwd" << "passwd";
    QTest::newRow("backslashes") << "C:\\Users\\a\\report.pdf" << "report.pdf";
    QTest::newRow("only dots") << ".." << "attachment";
    QTest::newRow("ends in a slash") << "folder/" << "attachment";
    QTest::newRow("empty") << "" << "attachment";
    QTest::newRow("refused characters") << "a:b*c?.txt" << "a_b_c_.txt";
    QTest::newRow("control character") << QStringLiteral("a\nb.txt") << "a_b.txt";
    QTest::newRow("dot file kept") << ".profile" << ".profile";
}

void TestTaskScreens::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(safeFileName(name), safe);
}

void TestTaskScreens::savedCopiesNeverOverwrite()
{
    // The Documents folder is not made beforehand, so the first save has to create it.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Documents"));
    QCOMPARE(saveCopy(folder, QStringLiteral("notes.txt"), "one"), folder + "/notes.txt");
    // Names are cleaned first, so "../notes.txt" lands as notes.txt; a taken name gets " (n)"
    // before the extension, counting up from 1.
    QCOMPARE(saveCopy(folder, QStringLiteral("../notes.txt"), "two"), folder + "/notes (1).txt");
    QCOMPARE(saveCopy(folder, QStringLiteral("notes.txt"), "three"), folder + "/notes (2).txt");
    QCOMPARE(saveCopy(folder, QStringLiteral(".profile"), "x"), folder + "/.profile");
    // For a dot file the whole name is the stem, so the counter goes on the end.
    QCOMPARE(saveCopy(folder, QStringLiteral(".profile"), "y"), folder + "/.profile (1)");
    // A link in the way is never written through.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.txt")), folder + "/link.txt"));
    QCOMPARE(saveCopy(folder, QStringLiteral("link.txt"), "z"), folder + "/link (1).txt");
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("outside.txt"))));

    // The first copy still holds "one", so no later save overwrote it.
    QFile first(folder + "/notes.txt");
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("one"));
}

void TestTaskScreens::detailFacts()
{
    // Now is 10:00 on 5 March, so a task due on 4 March is late.
    const QDateTime now(QDate(2025, 3, 5), QTime(10, 0));
    const Todo late = readTodo(R"({"id":1,"title":"t","due_date":"2025-03-04","access":"owner"})");
    QCOMPARE(TaskDetailFacts::due(late, now), "Tue 4 Mar 2025  ·  late");
    // With no due time or estimate, the slot is shown as 16:30 to 17:00 and marked assumed.
    QCOMPARE(TaskDetailFacts::when(late), "Tue 4 Mar, 16:30 to 17:00  (assumed)");

    const Todo laterToday = readTodo(
        R"({"id":2,"title":"t","due_date":"2025-03-05","due_time":"14:30:00","estimated_minutes":90,"access":"owner"})");
    QCOMPARE(TaskDetailFacts::due(laterToday, now), "Wed 5 Mar 2025 at 14:30");
    // A 90-minute estimate ending at the due time 14:30 gives a slot starting at 13:00; the
    // seconds of the stored time are dropped.
    QCOMPARE(TaskDetailFacts::when(laterToday), "Wed 5 Mar, 13:00 to 14:30");

    const Todo undated = readTodo(R"({"id":3,"title":"t","access":"owner",
        "reminders":[{"id":1,"remind_at":"2025-03-04T08:00:00Z"},{"id":2,"remind_at":"2025-03-03T08:00:00Z"}]})");
    QCOMPARE(TaskDetailFacts::due(undated, now), QString());
    QCOMPARE(TaskDetailFacts::when(undated), QString());
    const QVariantList lines = TaskDetailFacts::reminderLines(undated);
    QCOMPARE(lines.size(), 2);
    // The 4 March reminder, listed first in the answer, heads the lines and is labelled 1st of
    // two; the other is Final.
    QCOMPARE(lines[0].toMap()[QStringLiteral("when")], "Tue 4 Mar, 09:00");
    QCOMPARE(lines[0].toMap()[QStringLiteral("label")], "1st reminder");
    QCOMPARE(lines[1].toMap()[QStringLiteral("label")], "Final reminder");
}

void TestTaskScreens::editorStartsFromTheTask()
{
    TodoEditorState fresh;
    // An empty variant means a new task, which starts at priority 2 with no group, dates, estimate
    // or reminders, and cannot be shared.
    fresh.setTodo({});
    QCOMPARE(fresh.heading(), "New task");
    QCOMPARE(fresh.saveLabel(), "Add task");
    QCOMPARE(fresh.priority(), 2);
    QVERIFY(fresh.categoryId().isNull());
    QVERIFY(!fresh.hasDueDate() && !fresh.hasDueTime());
    QVERIFY(fresh.estimate().isEmpty() && fresh.reminders().isEmpty() && !fresh.autoComplete());
    QVERIFY(!fresh.readOnly() && !fresh.canShare() && !fresh.changed());

    TodoEditorState editor;
    editor.setTodo(QVariant::fromValue(readTodo(kOwnTask)));
    QCOMPARE(editor.heading(), "Edit task");
    QCOMPARE(editor.saveLabel(), "Save changes");
    // The stored "9:5" is padded to 09:05 and 90 minutes are shown as 1h 30m; changed() stays
    // false until a field is edited.
    QCOMPARE(editor.dueTimeText(), "09:05");
    QCOMPARE(editor.estimate(), "1h 30m");
    QCOMPARE(editor.categoryId().toLongLong(), 4);
    QVERIFY(editor.canShare());
    QVERIFY(!editor.changed());
    editor.setTitle(QStringLiteral("Call the bank today"));
    QVERIFY(editor.changed());

    struct Case
    {
        QByteArray dueTime;
        QString expected;
    };
    // Seconds are dropped, a lone hour gets :00, and an hour that is not a number reads as 0, so
    // "x:15" shows 00:15.
    for (const Case &c : { Case { "14:30:00", "14:30" }, Case { "7", "07:00" }, Case { "x:15", "00:15" } }) {
        TodoEditorState state;
        state.setTodo(QVariant::fromValue(readTodo(R"({"id":1,"title":"t","due_time":")" + c.dueTime + R"(","access":"owner"})")));
        QCOMPARE(state.dueTimeText(), c.expected);
    }

    TodoEditorState viewOnly;
    // Read access makes the editor read-only and names the owner in its line; write access allows
    // editing, but only the owner may share.
    viewOnly.setTodo(QVariant::fromValue(readTodo(R"({"id":1,"title":"t","access":"read","owner_name":"Sam"})")));
    QVERIFY(viewOnly.readOnly());
    QVERIFY(!viewOnly.canShare());
    QCOMPARE(viewOnly.heading(), "Task details");
    QCOMPARE(viewOnly.viewOnlyLine(), "Sam shared this with you as view-only.");
    TodoEditorState editable;
    editable.setTodo(QVariant::fromValue(readTodo(R"({"id":1,"title":"t","access":"write"})")));
    QVERIFY(!editable.readOnly());
    QVERIFY(!editable.canShare());
}

void TestTaskScreens::editorReminderRules()
{
    TodoEditorState editor;
    editor.setTodo({});
    // With no due moment, the suggestion is 09:00 tomorrow, taken from today's date; with a due
    // time it is one hour before, so 17:00 gives 16:00.
    QCOMPARE(editor.suggestedReminder(), QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
    editor.setDueDate(QDate(2025, 3, 4));
    editor.setDueTime(17, 0);
    QCOMPARE(editor.suggestedReminder(), QDateTime(QDate(2025, 3, 4), QTime(16, 0)));

    const QDateTime nine(QDate(2025, 3, 4), QTime(9, 0));
    const QDateTime eight(QDate(2025, 3, 4), QTime(8, 0));
    // Reminders are kept sorted and unique: nine, eight, nine leaves eight then nine, and moving
    // index 1 onto eight collapses the pair to one.
    editor.addReminder(nine);
    editor.addReminder(eight);
    editor.addReminder(nine);
    QCOMPARE(editor.reminders(), (QList<QDateTime> { eight, nine }));
    editor.changeReminder(1, eight);
    QCOMPARE(editor.reminders(), (QList<QDateTime> { eight }));
    editor.addReminder(nine);
    // Index 0 is eight again after nine is re-added, so removing it leaves nine.
    editor.removeReminder(0);
    QCOMPARE(editor.reminders(), (QList<QDateTime> { nine }));

    const QVariantMap row = editor.reminderRows().first().toMap();
    QCOMPARE(row[QStringLiteral("label")], "Final reminder");
    // A reminder in the past is flagged and its text says so; the only reminder is also the last,
    // hence Final.
    QCOMPARE(row[QStringLiteral("when")], "Tue, Mar 4 · 09:00  (already passed)");
    QVERIFY(row[QStringLiteral("passed")].toBool());

    // The task's stored due moment wins over what the form holds.
    TodoEditorState existing;
    existing.setTodo(QVariant::fromValue(readTodo(kOwnTask)));
    existing.clearDue();
    // kOwnTask is due 4 March at 09:05, so one hour before is 08:05, even though clearDue emptied
    // the form.
    QCOMPARE(existing.suggestedReminder(), QDateTime(QDate(2025, 3, 4), QTime(8, 5)));
}

void TestTaskScreens::editorChipsFollowTheText()
{
    TodoEditorState editor;
    // The estimate text is trimmed before matching a chip, but matching is by text, so 60m does
    // not select the 1h chip.
    editor.setEstimate(QStringLiteral("  30m "));
    QVERIFY(editor.chipSelected(QStringLiteral("30m")));
    editor.setEstimate(QStringLiteral("60m"));
    QVERIFY(!editor.chipSelected(QStringLiteral("1h")));
    editor.tapChip(QStringLiteral("1h"));
    QCOMPARE(editor.estimate(), "1h");
    // Tapping the chip that is already selected clears the estimate.
    editor.tapChip(QStringLiteral("1h"));
    QCOMPARE(editor.estimate(), QString());
    editor.setEstimate(QStringLiteral("0m"));
    QCOMPARE(editor.estimateProblem(), "A task takes more than no time at all.");
}

void TestTaskScreens::editorSendsEveryValue_data()
{
    QTest::addColumn<QByteArray>("task");
    QTest::addColumn<EditorChange>("edit");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    using Edit = EditorChange;
    // Title and notes are trimmed and 1h30 becomes 90 minutes. Reminders go out in ascending order
    // as UTC with milliseconds, so the one added second comes first.
    QTest::newRow("new task with every field") << QByteArray() << Edit([](TodoEditorState &e) {
        e.setTitle(QStringLiteral("  Call the bank "));
        e.setNotes(QStringLiteral(" loan "));
        e.setPriority(3);
        e.setCategoryId(4);
        e.setDueDate(QDate(2025, 3, 4));
        e.setDueTime(9, 5);
        e.setEstimate(QStringLiteral("1h30"));
        e.setAutoComplete(true);
        e.addReminder(QDateTime(QDate(2025, 3, 4), QTime(8, 0)));
        e.addReminder(QDateTime(QDate(2025, 3, 3), QTime(18, 0)));
    }) << QByteArray("POST") << "/api/todos/"
        << QByteArray(R"({"title":"Call the bank","notes":"loan","category":4,"priority":3,"due_date":"2025-03-04",)"
                      R"("due_time":"09:05","estimated_minutes":90,"auto_complete":true,)"
                      R"("reminder_times":["2025-03-03T17:00:00.000Z","2025-03-04T07:00:00.000Z"]})");
    // An edit sends every field; cleared ones go as null, and removed reminders leave an empty
    // list.
    QTest::newRow("edit clearing group, due date, time, estimate and reminders")
        << kOwnTask << Edit([](TodoEditorState &e) {
               e.setCategoryId(QVariant());
               e.clearDue();
               e.setEstimate(QStringLiteral("  "));
               e.removeReminder(0);
           }) << QByteArray("PATCH") << "/api/todos/5/"
        << QByteArray(R"({"title":"Call the bank","notes":"About the loan","category":null,"priority":3,)"
                      R"("due_date":null,"due_time":null,"estimated_minutes":null,"auto_complete":true,"reminder_times":[]})");
    // Even with no change, the PATCH carries every field, and the stored 9:5 goes out as 09:05.
    QTest::newRow("unchanged edit sends every value, time in five characters")
        << kOwnTask << Edit([](TodoEditorState &) { }) << QByteArray("PATCH") << "/api/todos/5/"
        << QByteArray(R"({"title":"Call the bank","notes":"About the loan","category":4,"priority":3,)"
                      R"("due_date":"2025-03-04","due_time":"09:05","estimated_minutes":90,"auto_complete":true,)"
                      R"("reminder_times":["2025-03-04T07:00:00.000Z"]})");
}

void TestTaskScreens::editorSendsEveryValue()
{
    QFETCH(QByteArray, task);
    QFETCH(EditorChange, edit);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);

    Fixture f;
    // Every row's route answers with kOwnTask, a valid task body for both the POST and the PATCH.
    f.server.on(method, path, Response(200, kOwnTask));
    TodoEditorState editor;
    editor.setTodos(&f.todos);
    editor.setTodo(task.isEmpty() ? QVariant() : QVariant::fromValue(readTodo(task)));
    edit(editor);
    QSignalSpy saved(&editor, &TodoEditorState::saved);
    editor.save();
    // saving turns true at once and is still true after saved fires; the test pins that success
    // does not reset it.
    QVERIFY(editor.saving());
    QVERIFY(saved.wait(5000));
    QVERIFY(editor.saving());
    const auto changes = f.changes();
    // With the reloads filtered out, the save is the only request.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0].method, method);
    QCOMPARE(changes[0].path, path);
    QCOMPARE(changes[0].body, body);
}

void TestTaskScreens::editorRefusesBeforeSending_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("estimate");
    QTest::addColumn<QString>("error");
    // Each of these is refused in the state before any request: a blank title, a zero estimate, or
    // one over a week.
    QTest::newRow("blank title") << "   " << "1h" << "Give your task a title.";
    QTest::newRow("estimate of nothing") << "t" << "0m" << "A task takes more than no time at all.";
    QTest::newRow("estimate over a week") << "t" << "8d" << "That is longer than a week. Split it into smaller tasks.";
}

void TestTaskScreens::editorRefusesBeforeSending()
{
    QFETCH(QString, title);
    QFETCH(QString, estimate);
    QFETCH(QString, error);
    Fixture f;
    TodoEditorState editor;
    editor.setTodos(&f.todos);
    editor.setTitle(title);
    editor.setEstimate(estimate);
    editor.save();
    QCOMPARE(editor.error(), error);
    QVERIFY(!editor.saving());
    // A short wait gives any request that was started time to reach the server before checking
    // that none did.
    QTest::qWait(50);
    QVERIFY(f.server.requests().isEmpty());

    // A view-only task has nothing to save.
    editor.setTodo(QVariant::fromValue(readTodo(R"({"id":1,"title":"t","access":"read"})")));
    editor.save();
    QTest::qWait(50);
    QVERIFY(f.server.requests().isEmpty());
}

void TestTaskScreens::editorKeepsValuesWhenTheServiceRefuses()
{
    Fixture f;
    // The 400 answer's detail becomes the error text, the typed values stay in place for another
    // try, and saved is never emitted.
    f.server.on("POST", "/api/todos/", Response(400, R"({"detail":"Too many tasks."})"));
    TodoEditorState editor;
    editor.setTodos(&f.todos);
    editor.setTitle(QStringLiteral("t"));
    editor.setEstimate(QStringLiteral("2h"));
    QSignalSpy saved(&editor, &TodoEditorState::saved);
    editor.save();
    QTRY_VERIFY_WITH_TIMEOUT(!editor.saving(), 5000);
    QCOMPARE(editor.error(), "Too many tasks.");
    QCOMPARE(editor.title(), "t");
    QCOMPARE(editor.estimate(), "2h");
    QCOMPARE(saved.size(), 0);
}

void TestTaskScreens::editorGroupChoices()
{
    Fixture f;
    // Routes are cleared and re-added so the categories read returns three groups with different
    // access.
    f.server.clearRoutes();
    f.server.on("GET", "/api/todos/", Response(200, "[]"));
    f.server.on("GET", "/api/invitations/", Response(200, "[]"));
    f.server.on("GET", "/api/categories/", Response(200, R"([
        {"id":1,"name":"Home","color":"#10B981","access":"owner"},
        {"id":2,"name":"Sam's","color":"#F43F5E","access":"read"},
        {"id":3,"name":"Work","color":"#0EA5E9","access":"write"}])"));
    f.todos.requestLoad();
    QTRY_VERIFY_WITH_TIMEOUT(f.todos.categories().size() == 3, 5000);

    const auto labels = [](const TodoEditorState &editor) {
        QStringList names;
        for (const QVariant &choice : editor.groupChoices())
            names.append(choice.toMap()[QStringLiteral("label")].toString());
        return names;
    };
    TodoEditorState editor;
    editor.setTodos(&f.todos);
    // The list opens with "No group", then the groups the person may add tasks to, with owner or
    // write access, in loaded order; the read-only group is left out.
    QCOMPARE(labels(editor), (QStringList { "No group", "Home", "Work" }));
    // A task in a group the person may only view keeps that group listed.
    editor.setTodo(QVariant::fromValue(readTodo(R"({"id":1,"title":"t","category":2,"access":"write"})")));
    // The read-only group goes in at its loaded position, between Home and Work.
    QCOMPARE(labels(editor), (QStringList { "No group", "Home", "Sam's", "Work" }));
    // A group that is not loaded is still named by the task.
    editor.setTodo(QVariant::fromValue(
        readTodo(R"({"id":1,"title":"t","category":9,"category_name":"Gone","access":"owner"})")));
    // The unknown group goes at the end, under the name the task carries.
    QCOMPARE(labels(editor), (QStringList { "No group", "Home", "Work", "Gone" }));
}

void TestTaskScreens::attachmentCopyIsSavedBesideEarlierOnes()
{
    Fixture f;
    f.server.on("GET", "/files/1", Response(200, "first bytes", "text/plain"));
    QTemporaryDir dir;
    // The attachment's url points at the recording server, and its name carries a directory part
    // that saving strips.
    const Attachment attachment = readOne<Attachment>(
        ("{\"id\":1,\"name\":\"../notes.txt\",\"size_bytes\":11,\"url\":\"" + f.server.base() + "/files/1\"}").toUtf8());
    AttachmentListState list;
    list.setTodos(&f.todos);
    list.setFolder(dir.path());
    // The same attachment is saved twice: the first lands as notes.txt and the second beside it as
    // notes (1).txt, each announced in the notice and in savedFile.
    for (const QString &name : { QStringLiteral("notes.txt"), QStringLiteral("notes (1).txt") }) {
        list.save(attachment);
        QVERIFY(list.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!list.busy(), 5000);
        QCOMPARE(list.error(), QString());
        QCOMPARE(list.notice(), "Saved to " + dir.filePath(name));
        QCOMPARE(list.savedFile(), QUrl::fromLocalFile(dir.filePath(name)));
    }
    QFile saved(dir.filePath(QStringLiteral("notes (1).txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("first bytes"));
}

void TestTaskScreens::attachmentOverTheLimitNeverTravels()
{
    Fixture f;
    // The health answer gives a limit of 1048576 bytes, and big.bin is sized one byte over it.
    f.server.on("GET", "/api/health/", Response(200, R"({"status":"ok","attachment_limit":1048576})"));
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big.bin")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.resize(1048577);
    big.close();
    QFile small(dir.filePath(QStringLiteral("small.txt")));
    QVERIFY(small.open(QIODevice::WriteOnly));
    small.write("hello");
    small.close();
    f.server.on("POST", "/api/todos/5/attachments/", Response(201, R"({"id":2,"name":"small.txt"})"));

    AttachmentListState list;
    list.setTodos(&f.todos);
    list.setTodoId(5);
    // The small file is sent and the big one is refused locally, so the state shows both an error
    // for the one and a notice for the other.
    list.attach({ QUrl::fromLocalFile(small.fileName()), QUrl::fromLocalFile(big.fileName()) });
    QTRY_VERIFY_WITH_TIMEOUT(!list.busy(), 5000);
    QCOMPARE(list.error(), "The file is too large. The largest file accepted is 1.0 MB.");
    QCOMPARE(list.notice(), "small.txt attached.");
    // Uploads are counted as POSTs, since the health read and the list reloads are GETs; exactly
    // one upload means the big file never left.
    int uploads = 0;
    for (const RecordingServer::Request &request : f.server.requests())
        uploads += request.method == "POST" ? 1 : 0;
    QCOMPARE(uploads, 1);
}

void TestTaskScreens::attachmentRemovalFailureIsShown()
{
    Fixture f;
    // A failed removal shows the detail of the 404 answer as the error.
    f.server.on("DELETE", "/api/attachments/3/", Response(404, R"({"detail":"Not found."})"));
    AttachmentListState list;
    list.setTodos(&f.todos);
    list.remove(readOne<Attachment>(R"({"id":3,"name":"a.txt","size_bytes":1})"));
    QTRY_VERIFY_WITH_TIMEOUT(!list.busy(), 5000);
    QCOMPARE(list.error(), "Not found.");
}

void TestTaskScreens::shareFlows_data()
{
    QTest::addColumn<ShareAction>("action");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    using Action = ShareAction;
    // This is the share as the screen holds it, with read access, so changing it to write is a
    // real change.
    const Share share = readOne<Share>(R"({"id":7,"email":"bo@example.com","access":"read"})");
    QTest::newRow("invite") << Action([](ShareScreenState &s) { s.invite(QStringLiteral(" bo@example.com "), "write"); })
                            << QByteArray("POST") << "/api/shares/"
                            << QByteArray(R"({"email":"bo@example.com","access":"write","todo":42})")
                            << "Shared with bo@example.com.";
    // Changing a right and changing the completed-tasks flag raise no toast, so their message is
    // empty.
    QTest::newRow("change a right") << Action([share](ShareScreenState &s) { s.setAccess(share, "write"); })
                                    << QByteArray("PATCH") << "/api/shares/7/" << QByteArray(R"({"access":"write"})")
                                    << QString();
    QTest::newRow("revoke") << Action([share](ShareScreenState &s) { s.revoke(share); }) << QByteArray("DELETE")
                            << "/api/shares/7/" << QByteArray() << "Access removed.";
    QTest::newRow("publish") << Action([](ShareScreenState &s) { s.publish(); }) << QByteArray("POST")
                             << "/api/public-links/" << QByteArray(R"({"todo":42})") << "Public link created.";
    QTest::newRow("rotate") << Action([](ShareScreenState &s) { s.rotate(); }) << QByteArray("POST")
                            << "/api/public-links/9/rotate/" << QByteArray() << "New link issued.";
    QTest::newRow("show finished") << Action([](ShareScreenState &s) { s.setShowCompleted(false); })
                                   << QByteArray("PATCH") << "/api/public-links/9/"
                                   << QByteArray(R"({"show_completed":false})") << QString();
    QTest::newRow("unpublish") << Action([](ShareScreenState &s) { s.unpublish(); }) << QByteArray("DELETE")
                               << "/api/public-links/9/" << QByteArray() << "Public link switched off.";
}

void TestTaskScreens::shareFlows()
{
    QFETCH(ShareAction, action);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    Fixture f;
    AuthProvider auth(&f.api);
    f.server.on("GET", "/api/shares/?todo=42", Response(200, R"([{"id":7,"email":"bo@example.com","access":"read"}])"));
    f.server.on("GET", "/api/public-links/?todo=42", Response(200, R"([{"id":9,"url":"http://h/p/abc/","view_count":1}])"));
    // Deletes are answered 204 with no body; other changes get one body carrying both link and
    // share fields, so every action's answer can be read.
    f.server.on(method, path, method == "DELETE" ? Response(204, {}, {}) : Response(200, R"({"id":9,"url":"u","email":"bo@example.com"})"));
    ShareScreenState screen;
    screen.setAuth(&auth);
    screen.setTodos(&f.todos);
    screen.setTodoId(42);
    screen.load();
    // Loading must finish first: rotate, the flag and unpublish act on link 9, which only the load
    // supplies.
    QTRY_VERIFY_WITH_TIMEOUT(!screen.loading(), 5000);
    QVERIFY(screen.info().link().has_value());

    QSignalSpy toasts(&screen, &ShareScreenState::toast);
    // Dropping the load's requests makes the change the first recorded request.
    f.server.clearRequests();
    action(screen);
    QVERIFY(screen.busy());
    QTRY_VERIFY_WITH_TIMEOUT(!screen.busy(), 5000);
    QList<QByteArray> sent;
    for (const RecordingServer::Request &request : f.server.requests())
        sent.append(request.method + ' ' + request.path.toUtf8());
    // The change, then the sharing read anew, then the task list.
    QCOMPARE(sent.first(), method + ' ' + path.toUtf8());
    QVERIFY(sent.contains("GET /api/shares/?todo=42"));
    QVERIFY(sent.contains("GET /api/todos/"));
    // The body is checked on the change request itself, now first in the list.
    QCOMPARE(f.server.requests().first().body, body);
    QCOMPARE(toasts.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(toasts.first().first().toString(), message);
}

void TestTaskScreens::shareInviteChecksTheAddress()
{
    Fixture f;
    AuthProvider auth(&f.api);
    ShareScreenState screen;
    screen.setAuth(&auth);
    screen.setTodoId(42);
    QSignalSpy toasts(&screen, &ShareScreenState::toast);
    QSignalSpy invited(&screen, &ShareScreenState::invited);
    // A bare word and a blank address are both refused with a toast and no request; the first
    // toast asks for an email address.
    screen.invite(QStringLiteral("anna"), QStringLiteral("read"));
    screen.invite(QStringLiteral("  "), QStringLiteral("read"));
    QCOMPARE(toasts.size(), 2);
    QCOMPARE(toasts.first().first().toString(), "Enter an email address.");
    QTest::qWait(50);
    QVERIFY(f.server.requests().isEmpty());
    QCOMPARE(invited.size(), 0);

    // Choosing the right a person already has sends nothing.
    screen.setAccess(readOne<Share>(R"({"id":7,"email":"bo@example.com","access":"write"})"), QStringLiteral("write"));
    QTest::qWait(50);
    QVERIFY(f.server.requests().isEmpty());
}

void TestTaskScreens::shareDropsAChangeWhileOneRuns()
{
    Fixture f;
    AuthProvider auth(&f.api);
    f.server.on("POST", "/api/public-links/", Response(500, R"({"detail":"Link service down."})"));
    ShareScreenState screen;
    screen.setAuth(&auth);
    screen.setTodos(&f.todos);
    screen.setCategoryId(3);
    QSignalSpy toasts(&screen, &ShareScreenState::toast);
    // The second publish comes while the first is still running and is dropped, so one request
    // goes out and only the 500's detail is toasted.
    screen.publish();
    screen.publish();
    QTRY_VERIFY_WITH_TIMEOUT(!screen.busy(), 5000);
    QCOMPARE(f.server.requests().size(), 1);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().first().toString(), "Link service down.");
}

void TestTaskScreens::shareLoadFailureThenRetry()
{
    Fixture f;
    AuthProvider auth(&f.api);
    ShareScreenState screen;
    screen.setAuth(&auth);
    screen.setCategoryId(3);
    // The shares read fails while the link read succeeds; the whole load fails with the shares
    // detail, and isList() still holds.
    f.server.on("GET", "/api/shares/?category=3", Response(503, R"({"detail":"Down for upkeep."})"));
    f.server.on("GET", "/api/public-links/?category=3", Response(200, "[]"));
    screen.load();
    QTRY_VERIFY_WITH_TIMEOUT(!screen.loading(), 5000);
    QCOMPARE(screen.error(), "Down for upkeep.");
    QVERIFY(screen.isList());

    f.server.clearRoutes();
    f.server.on("GET", "/api/shares/?category=3", Response(200, "[]"));
    f.server.on("GET", "/api/public-links/?category=3", Response(200, "[]"));
    // A new load clears the old error and sets loading at once, before any answer arrives; two
    // empty lists then give no link.
    screen.load();
    QVERIFY(screen.loading());
    QCOMPARE(screen.error(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!screen.loading(), 5000);
    QCOMPARE(screen.error(), QString());
    QVERIFY(!screen.info().link().has_value());
}

// Runs the tests with a core application only, as none of these states needs widgets.
QTEST_GUILESS_MAIN(TestTaskScreens)
#include "test_task_screens.moc"
