// Reading the task and sharing records from the service's JSON, and their derived values. Each
// row names the properties it checks, read through the records' meta-objects, so the values QML
// sees are the ones tested.

#include "models/calendar_event.h"
#include "models/category.h"
#include "models/color_text.h"
#include "models/json_document.h"
#include "models/record_read.h"
#include "models/share.h"
#include "models/todo.h"

#include <QTest>

#include <functional>

using Read = std::function<QVariant(const QByteArray &)>;
Q_DECLARE_METATYPE(Read)

namespace {

// Parses the bytes, hands the root value to the record's own fromJson and wraps the result in a
// QVariant, so a data row can carry any record type behind one std::function column.
template<typename T> QVariant readRecord(const QByteArray &json)
{
    return QVariant::fromValue(T::fromJson(JsonDocument::parse(json).root()));
}

// One reader per record type; these are the values the Read column of both data tables holds.
const Read readTodo = readRecord<Todo>;
const Read readCategory = readRecord<Category>;
const Read readEvent = readRecord<CalendarEvent>;
const Read readShare = readRecord<Share>;
const Read readInvitation = readRecord<Invitation>;
const Read readLink = readRecord<PublicLink>;

// Reads a property the way QML would, by name through the record type's meta-object and
// readOnGadget on the variant's data, so the check covers the exposed property and not a C++
// getter.
QVariant readProperty(const QVariant &record, const char *name)
{
    const QMetaObject *meta = record.metaType().metaObject();
    const int index = meta->indexOfProperty(name);
    // A missing property yields a marker text instead of an invalid QVariant, so a misspelt key in
    // a row fails with its name in the message rather than comparing equal to an expected invalid
    // value.
    if (index < 0)
        return QStringLiteral("<no property %1>").arg(QLatin1String(name));
    return meta->property(index).readOnGadget(record.constData());
}

// Builds an expected instant in the test machine's local time, the spec used where the JSON text
// carries no offset.
QVariant local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Builds an expected instant in UTC, for JSON texts ending in Z or an offset; QDateTime equality
// compares instants, so a UTC value matches a local one at the same moment.
QVariant utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Wraps a full ARGB value as a QColor so it compares against the colour properties.
QVariant rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Property values of a task read from only id and title; rows compare whole maps of this, and the
// nulls row reuses it to show that null reads the same as an absent key.
const QVariantMap defaultTask {
    { "notes", "" },
    { "priority", qint64(2) },
    { "priorityLabel", "Medium" },
    { "hasCategoryId", false },
    { "hasCategoryName", false },
    { "hasDueDate", false },
    { "hasDueTime", false },
    { "hasDueAt", false },
    { "hasDueTimeParts", false },
    { "completed", false },
    { "autoComplete", false },
    { "hasEstimatedMinutes", false },
    { "access", "owner" },
    { "canEdit", true },
    { "isMine", true },
    { "isShared", false },
    { "hasOwnerName", false },
    { "reminders", QVariantList() },
    { "attachments", QVariantList() },
    { "categoryColorValue", rgb(0xFF94A3B8) },
};

// A task with the given keys after id and title.
QByteArray task(const char *keys = "")
{
    return QByteArray(R"({"id":7,"title":"Pay rent")") + (*keys ? "," : "") + keys + "}";
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void taskLists();
    void copyWithSharesLists();
    void colorFromText_data();
    void colorFromText();
};

void TestRecords::reads_data()
{
    QTest::addColumn<Read>("read");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariantMap>("expected");

    // The unknown key with a nested array and object in the next row is there to show that keys
    // the reader does not know are skipped, whatever their shape.
    QTest::newRow("task: id and title only") << readTodo << task() << defaultTask;
    QTest::newRow("task: nulls give the defaults")
        << readTodo
        << task(R"("notes":null,"category":null,"category_name":null,"category_color":null,"priority":null,)"
                R"("priority_label":null,"due_date":null,"due_time":null,"completed":null,"auto_complete":null,)"
                R"("estimated_minutes":null,"access":null,"is_shared":null,"owner_name":null,"reminders":null,)"
                R"("attachments":null,"unknown":[1,{"x":2}])")
        << defaultTask;
    // The expected categoryColorValue is the category_color text parsed by colorFromText, the same
    // hex digits with full alpha.
    QTest::newRow("task: every value")
        << readTodo
        << task(R"("notes":"n","category":3,"category_name":"Work","category_color":"#3b82f6","priority":3,)"
                R"("priority_label":"High","completed":true,"auto_complete":true,"estimated_minutes":45,)"
                R"("access":"write","is_shared":true,"owner_name":"Bo")")
        << QVariantMap { { "notes", "n" }, { "categoryId", qint64(3) }, { "categoryName", "Work" },
               { "categoryColor", "#3b82f6" }, { "priority", qint64(3) }, { "priorityLabel", "High" },
               { "completed", true }, { "autoComplete", true }, { "estimatedMinutes", qint64(45) },
               { "access", "write" }, { "isShared", true }, { "ownerName", "Bo" },
               { "categoryColorValue", rgb(0xFF3B82F6) } };

    // The reader finds keys by name, not by position: title comes after several other keys, and
    // the extra key sits among them; due_date and due_time still combine into dueAt, 2025-03-04
    // 08:15 local.
    QTest::newRow("task: keys in another order")
        << readTodo
        << QByteArray(R"({"access":"read","extra":1,"priority_label":"Low","due_time":"08:15","title":"t",)"
                      R"("due_date":"2025-03-04","id":9,"priority":1})")
        << QVariantMap { { "id", qint64(9) }, { "title", "t" }, { "priority", qint64(1) }, { "priorityLabel", "Low" },
               { "dueAt", local(2025, 3, 4, 8, 15) }, { "access", "read" } };

    // Due dates that fail to parse as a calendar day, including one naming 30 February, read as no
    // date rather than being refused.
    QTest::newRow("due date: empty text")
        << readTodo << task(R"("due_date":"")") << QVariantMap { { "hasDueDate", false } };
    QTest::newRow("due date: a word") << readTodo << task(R"("due_date":"tomorrow")")
                                      << QVariantMap { { "hasDueDate", false } };
    QTest::newRow("due date: no such day")
        << readTodo << task(R"("due_date":"2025-02-30")") << QVariantMap { { "hasDueDate", false } };
    QTest::newRow("due date: plain") << readTodo << task(R"("due_date":"2025-03-04")")
                                     << QVariantMap { { "dueDate", QDate(2025, 3, 4) }, { "hasDueAt", false } };
    // A four-digit year with a leading zero still parses, giving year 999.
    QTest::newRow("due date: year 999") << readTodo << task(R"("due_date":"0999-03-04")")
                                        << QVariantMap { { "dueDate", QDate(999, 3, 4) } };
    // Only the written date part is kept: 23:30 at -05:00 would be 5 March in UTC, but dueDate
    // stays 4 March.
    QTest::newRow("due date: a date-time gives its written day")
        << readTodo << task(R"("due_date":"2025-03-04T23:30:00-05:00")")
        << QVariantMap { { "dueDate", QDate(2025, 3, 4) } };

    QTest::newRow("due time: empty text") << readTodo << task(R"("due_date":"2025-03-04","due_time":"")")
                                          << QVariantMap { { "hasDueTime", false }, { "hasDueAt", false } };
    // The label keeps the first five characters of the time text, so "09:30:00" shows as "09:30",
    // while hour and minute are read from the parts around the colon.
    QTest::newRow("due time: with seconds")
        << readTodo << task(R"("due_date":"2025-03-04","due_time":"09:30:00")")
        << QVariantMap { { "dueTime", "09:30:00" }, { "dueTimeLabel", "09:30" }, { "hasDueTimeParts", true },
               { "dueTimeHour", 9 }, { "dueTimeMinute", 30 }, { "dueAt", local(2025, 3, 4, 9, 30) } };
    // A hour part that is not a number clears hasDueTimeParts, yet dueAt still uses the minute,
    // giving 00:15 on the due date.
    QTest::newRow("due time: hour not a number")
        << readTodo << task(R"("due_date":"2025-03-04","due_time":"x:15")")
        << QVariantMap { { "hasDueTimeParts", false }, { "dueAt", local(2025, 3, 4, 0, 15) } };
    // With no colon the whole text is the hour and the minute is 0, so "17" gives 17:00.
    QTest::newRow("due time: minute not a number, hour alone")
        << readTodo << task(R"("due_date":"2025-03-04","due_time":"17")")
        << QVariantMap { { "dueTimeHour", 17 }, { "dueTimeMinute", 0 }, { "dueAt", local(2025, 3, 4, 17, 0) } };
    // The hour is not range-checked before it is added to the date: 25:10 on 4 March becomes 01:10
    // on 5 March.
    QTest::newRow("due time: hour 25 carries into the next day")
        << readTodo << task(R"("due_date":"2025-03-04","due_time":"25:10")")
        << QVariantMap { { "dueTimeHour", 25 }, { "dueAt", local(2025, 3, 5, 1, 10) } };
    // A time shorter than five characters is labelled as written; "9:5" still yields minute 5.
    QTest::newRow("due time: shorter than five characters")
        << readTodo << task(R"("due_time":"9:5")") << QVariantMap { { "dueTimeLabel", "9:5" }, { "dueTimeMinute", 5 } };
    // A time with no date still sets hasDueTime but gives no dueAt, since there is no day to place
    // it on.
    QTest::newRow("due time without a due date")
        << readTodo << task(R"("due_time":"09:30")") << QVariantMap { { "hasDueTime", true }, { "hasDueAt", false } };
    // These two rows depend on the local time zone of the test run changing its clocks on 30 March
    // 2025; a wall-clock time outside the change reads as written, and 02:30, which falls in the
    // skipped hour, is expected an hour later.
    QTest::newRow("due time: a day of the clock change counts wall-clock time")
        << readTodo << task(R"("due_date":"2025-03-30","due_time":"09:30")")
        << QVariantMap { { "dueAt", local(2025, 3, 30, 9, 30) } };
    QTest::newRow("due time: in the gap of the clock change, moved forward by the gap")
        << readTodo << task(R"("due_date":"2025-03-30","due_time":"02:30")")
        << QVariantMap { { "dueAt", local(2025, 3, 30, 3, 30) } };

    // Only "owner" counts as isMine; "write" may edit, while "read" and any unknown access text
    // may not.
    QTest::newRow("access read") << readTodo << task(R"("access":"read")")
                                 << QVariantMap { { "canEdit", false }, { "isMine", false } };
    QTest::newRow("access write") << readTodo << task(R"("access":"write")")
                                  << QVariantMap { { "canEdit", true }, { "isMine", false } };
    QTest::newRow("access unknown is view-only")
        << readTodo << task(R"("access":"admin")") << QVariantMap { { "canEdit", false }, { "isMine", false } };
    // A colour text that is not hex digits falls back to the same default colour as no colour at
    // all.
    QTest::newRow("category colour a word")
        << readTodo << task(R"("category_color":"blue")") << QVariantMap { { "categoryColorValue", rgb(0xFF94A3B8) } };

    // With no parent, pathLabel is just the name; a group's default colour text and its parsed
    // value are both set when the key is absent.
    QTest::newRow("group: defaults") << readCategory << QByteArray(R"({"id":4,"name":"Clients"})")
                                     << QVariantMap { { "color", "#14b8a6" }, { "colorValue", rgb(0xFF14B8A6) },
                                            { "todoCount", qint64(0) }, { "hasParent", false },
                                            { "hasParentName", false }, { "access", "owner" }, { "canEdit", true },
                                            { "isMine", true }, { "sharedWithMe", false }, { "isShared", false },
                                            { "shareCount", qint64(0) }, { "hasOwnerName", false },
                                            { "pathLabel", "Clients" } };
    // pathLabel joins parent name and own name with " / ", and write access from someone else is
    // both editable and sharedWithMe.
    QTest::newRow("group: nested and shared with me")
        << readCategory
        << QByteArray(R"({"id":4,"name":"Clients","color":"#ef4444","todo_count":3,"parent":2,)"
                      R"("parent_name":"Work","access":"write","is_shared":true,"share_count":2,"owner_name":"Bo"})")
        << QVariantMap { { "colorValue", rgb(0xFFEF4444) }, { "todoCount", qint64(3) }, { "parent", qint64(2) },
               { "pathLabel", "Work / Clients" }, { "canEdit", true }, { "isMine", false }, { "sharedWithMe", true },
               { "isShared", true }, { "shareCount", qint64(2) }, { "ownerName", "Bo" } };
    // An empty parent name counts as no parent name, so the path stays the group's own name even
    // though a parent id is present.
    QTest::newRow("group: empty parent name")
        << readCategory << QByteArray(R"({"id":4,"name":"Clients","parent":2,"parent_name":""})")
        << QVariantMap { { "hasParentName", false }, { "pathLabel", "Clients" } };
    // Unlike a task, a group keeps the unparsable colour text as given while colorValue falls back
    // to the default, here the same value the default text parses to.
    QTest::newRow("group: colour a word gives teal")
        << readCategory << QByteArray(R"({"id":4,"name":"Clients","color":"teal","access":"read"})")
        << QVariantMap { { "color", "teal" }, { "colorValue", rgb(0xFF14B8A6) }, { "canEdit", false } };

    // The start ends in Z and is read as UTC; the end has no offset and is read as local time.
    const QByteArray times = R"("starts_at":"2025-03-04T08:30:00Z","ends_at":"2025-03-04T09:00:00")";
    // A summary of only whitespace is replaced by "Busy"; a missing colour gives a default hex
    // text and its parsed colour.
    QTest::newRow("event: blank summary, no colour")
        << readEvent << QByteArray(R"({"id":1,"summary":"  \t ",)" + times + "}")
        << QVariantMap { { "summary", "Busy" }, { "colourHex", "#8b5cf6" }, { "colour", rgb(0xFF8B5CF6) },
               { "startsAt", utc(2025, 3, 4, 8, 30) }, { "endsAt", local(2025, 3, 4, 9, 0) }, { "allDay", false } };
    QTest::newRow("event: all day")
        << readEvent
        << QByteArray(R"({"id":1,"all_day":true,"starts_at":"2025-03-04T00:00:00","ends_at":"2025-03-05T00:00:00"})")
        << QVariantMap { { "allDay", true }, { "startsAt", local(2025, 3, 4, 0, 0) }, { "endsAt", local(2025, 3, 5, 0, 0) } };
    // A summary with text is kept untrimmed, and an offset converts to UTC: 10:30 at +02:00 is
    // 08:30 UTC.
    QTest::newRow("event: every key")
        << readEvent
        << QByteArray(R"({"id":1,"summary":" Standup ","location":"Room 2","all_day":false,"feed_name":"Work",)"
                      R"("colour":"#22c55e","starts_at":"2025-03-04T10:30:00+02:00","ends_at":"2025-03-04T11:00:00Z"})")
        << QVariantMap { { "summary", " Standup " }, { "colour", rgb(0xFF22C55E) },
               { "startsAt", utc(2025, 3, 4, 8, 30) }, { "endsAt", utc(2025, 3, 4, 11, 0) } };
    // Milliseconds survive parsing: .250 stays in the start, and 09:00:00.000 at +01:00 is 08:00
    // UTC.
    QTest::newRow("event: instants with milliseconds")
        << readEvent
        << QByteArray(R"({"id":1,"starts_at":"2025-03-04T08:30:00.250Z","ends_at":"2025-03-04T09:00:00.000+01:00"})")
        << QVariantMap { { "startsAt", QDateTime(QDate(2025, 3, 4), QTime(8, 30, 0, 250), Qt::UTC) },
               { "endsAt", utc(2025, 3, 4, 8, 0) } };
    QTest::newRow("event: no summary") << readEvent << QByteArray(R"({"id":1,"summary":null,)" + times + "}")
                                       << QVariantMap { { "summary", "Busy" } };

    // A share with only id and email defaults to read access in the waiting status; the two status
    // flags are derived from the status text.
    QTest::newRow("share: defaults") << readShare << QByteArray(R"({"id":3,"email":"bo@example.com"})")
                                     << QVariantMap { { "email", "bo@example.com" }, { "access", "read" },
                                            { "status", "waiting" }, { "isWaiting", true }, { "isInvited", false },
                                            { "inviteUrl", "" }, { "hasPerson", false }, { "hasLastSeenAt", false } };
    QTest::newRow("share: in use")
        << readShare
        << QByteArray(R"({"id":3,"email":"bo@example.com","access":"write","status":"accepted","person":"Bo",)"
                      R"("invite_url":null,"last_seen_at":"2025-03-04T08:30:00Z"})")
        << QVariantMap { { "access", "write" }, { "isWaiting", false }, { "isInvited", false }, { "person", "Bo" },
               { "lastSeenAt", utc(2025, 3, 4, 8, 30) } };
    // An unparsable last-seen text reads as no date, while a number in the same key is refused in
    // the table below.
    QTest::newRow("share: invited, last seen unparsable")
        << readShare << QByteArray(R"({"id":3,"email":"bo@example.com","status":"invited","last_seen_at":"lately"})")
        << QVariantMap { { "isInvited", true }, { "isWaiting", false }, { "hasLastSeenAt", false } };

    // accessLabel gives read access a short label and write access a longer phrase, and canEdit is
    // true only for write.
    QTest::newRow("invitation: defaults")
        << readInvitation << QByteArray(R"({"id":5})")
        << QVariantMap { { "targetKind", "list" }, { "targetName", "" }, { "access", "read" }, { "fromName", "" },
               { "fromEmail", "" }, { "canEdit", false }, { "accessLabel", "view" } };
    QTest::newRow("invitation: write")
        << readInvitation
        << QByteArray(R"({"id":5,"target_kind":"todo","target_name":"Trip","access":"write","from_name":"Cy",)"
                      R"("from_email":"cy@example.com"})")
        << QVariantMap { { "targetKind", "todo" }, { "targetName", "Trip" }, { "fromName", "Cy" },
               { "fromEmail", "cy@example.com" }, { "canEdit", true }, { "accessLabel", "add and tick off tasks" } };

    // A null is_active is accepted as absent; showCompleted defaults to true and the view count to
    // zero.
    QTest::newRow("link: defaults") << readLink << QByteArray(R"({"id":9,"is_active":null})")
                                    << QVariantMap { { "url", "" }, { "showCompleted", true },
                                           { "viewCount", qint64(0) }, { "hasLastViewedAt", false } };
    QTest::newRow("link: every key")
        << readLink
        << QByteArray(R"({"id":9,"url":"http://h/p/abc/","is_active":true,"show_completed":false,"view_count":12,)"
                      R"("last_viewed_at":"2025-03-04T08:30:00"})")
        << QVariantMap { { "url", "http://h/p/abc/" }, { "showCompleted", false }, { "viewCount", qint64(12) },
               { "lastViewedAt", local(2025, 3, 4, 8, 30) } };
}

// Only the properties a row lists are compared, so each row states just the values it is about;
// the failure message names the property and both values.
void TestRecords::reads()
{
    QFETCH(Read, read);
    QFETCH(QByteArray, json);
    QFETCH(QVariantMap, expected);

    const QVariant record = read(json);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant actual = readProperty(record, it.key().toLatin1().constData());
        if (actual != *it)
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(it.key(), QDebug::toString(actual), QDebug::toString(*it))));
    }
}

// Every row here must make the reader throw FormatError: a required key missing or null, or any
// key holding the wrong JSON type, unlike nulls, which read as defaults.
void TestRecords::refuses_data()
{
    QTest::addColumn<Read>("read");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("task: id as text") << readTodo << QByteArray(R"({"id":"12","title":"t"})");
    QTest::newRow("task: id a real") << readTodo << QByteArray(R"({"id":1.5,"title":"t"})");
    QTest::newRow("task: no title") << readTodo << QByteArray(R"({"id":1})");
    QTest::newRow("task: title null") << readTodo << QByteArray(R"({"id":1,"title":null})");
    // The root must be an object; an array is refused rather than read as empty.
    QTest::newRow("task: not an object") << readTodo << QByteArray(R"([1])");
    QTest::newRow("task: notes a number") << readTodo << task(R"("notes":1)");
    QTest::newRow("task: category as text") << readTodo << task(R"("category":"3")");
    QTest::newRow("task: priority as text") << readTodo << task(R"("priority":"2")");
    QTest::newRow("task: completed as text") << readTodo << task(R"("completed":"true")");
    QTest::newRow("task: due date a number") << readTodo << task(R"("due_date":20250304)");
    QTest::newRow("task: due time a number") << readTodo << task(R"("due_time":930)");
    QTest::newRow("task: reminders an object") << readTodo << task(R"("reminders":{})");
    // Reminders and attachments are read element by element, so one bad element refuses the whole
    // task.
    QTest::newRow("task: reminder without time") << readTodo << task(R"("reminders":[{"id":1}])");
    QTest::newRow("task: reminder time unparsable") << readTodo << task(R"("reminders":[{"id":1,"remind_at":"soon"}])");
    QTest::newRow("task: attachment size as text") << readTodo << task(R"("attachments":[{"id":1,"size_bytes":"12"}])");
    QTest::newRow("task: attachment not an object") << readTodo << task(R"("attachments":[7])");
    QTest::newRow("group: no name") << readCategory << QByteArray(R"({"id":4})");
    QTest::newRow("group: count as text") << readCategory << QByteArray(R"({"id":4,"name":"n","todo_count":"3"})");
    QTest::newRow("group: parent as text") << readCategory << QByteArray(R"({"id":4,"name":"n","parent":"2"})");

    const QByteArray times = R"("starts_at":"2025-03-04T08:30:00Z","ends_at":"2025-03-04T09:00:00Z")";
    // Events need an id and both instants; an instant that does not parse, or names month 13, is
    // refused rather than left empty.
    QTest::newRow("event: no id") << readEvent << QByteArray("{" + times + "}");
    QTest::newRow("event: start unparsable")
        << readEvent << QByteArray(R"({"id":1,"starts_at":"soon","ends_at":"2025-03-04T09:00:00Z"})");
    QTest::newRow("event: start in month 13")
        << readEvent << QByteArray(R"({"id":1,"starts_at":"2025-13-04T08:30:00Z","ends_at":"2025-03-04T09:00:00Z"})");
    QTest::newRow("event: no end") << readEvent << QByteArray(R"({"id":1,"starts_at":"2025-03-04T08:30:00Z"})");
    QTest::newRow("event: location a number") << readEvent << QByteArray(R"({"id":1,"location":3,)" + times + "}");
    QTest::newRow("event: all day as text") << readEvent << QByteArray(R"({"id":1,"all_day":"yes",)" + times + "}");
    QTest::newRow("event: feed name a list") << readEvent << QByteArray(R"({"id":1,"feed_name":[],)" + times + "}");

    QTest::newRow("share: no e-mail") << readShare << QByteArray(R"({"id":3})");
    // A share's last-seen time given as a number is refused, while unparsable text is accepted as
    // no date.
    QTest::newRow("share: last seen a number")
        << readShare << QByteArray(R"({"id":3,"email":"a@b.c","last_seen_at":1741077000})");
    QTest::newRow("invitation: id as text") << readInvitation << QByteArray(R"({"id":"5"})");
    QTest::newRow("link: active flag as text") << readLink << QByteArray(R"({"id":9,"is_active":"yes"})");
    QTest::newRow("link: views as text") << readLink << QByteArray(R"({"id":9,"view_count":"2"})");
}

void TestRecords::refuses()
{
    QFETCH(Read, read);
    QFETCH(QByteArray, json);
    // The throw must be a FormatError; any other exception, or none, fails the row.
    QVERIFY_THROWS_EXCEPTION(FormatError, read(json));
}

void TestRecords::taskLists()
{
    // readList reads a JSON array of tasks in order, each with its nested reminders and
    // attachments.
    const auto todos = json::readList<Todo>(JsonDocument::parse(
        R"([{"id":1,"title":"a",)"
        R"("reminders":[{"id":4,"remind_at":"2025-03-04T08:30:00Z"},{"id":5,"remind_at":"2025-03-04T12:00:00+01:00"}],)"
        R"("attachments":[{"id":8,"name":null,"size_bytes":null,"size_label":"12 KB","url":"http://h/a/8/"}]},)"
        R"({"id":2,"title":"b"}])")
                                                .root());
    QCOMPARE(todos.size(), 2);
    QCOMPARE(todos[1].id(), 2);
    const auto &reminders = todos[0].reminders();
    QCOMPARE(reminders.size(), 2);
    QCOMPARE(reminders[0].id(), 4);
    // Reminders are held in local time.
    QCOMPARE(reminders[0].remindAt().timeSpec(), Qt::LocalTime);
    // 08:30Z and 12:00 at +01:00 are both compared as UTC instants: 08:30 and 11:00 UTC.
    QCOMPARE(reminders[0].remindAt(), QDateTime(QDate(2025, 3, 4), QTime(8, 30), Qt::UTC));
    QCOMPARE(reminders[1].remindAt(), QDateTime(QDate(2025, 3, 4), QTime(11, 0), Qt::UTC));
    const Attachment &attachment = todos[0].attachments().at(0);
    // A null name reads as "file", and a missing content type reads as empty text.
    QCOMPARE(attachment.name(), "file");
    QCOMPARE(attachment.sizeLabel(), "12 KB");
    QCOMPARE(attachment.contentType(), "");
    QCOMPARE(attachment.url(), "http://h/a/8/");

    // One bad element fails the whole list; nothing is skipped.
    QVERIFY_THROWS_EXCEPTION(FormatError,
        json::readList<Todo>(JsonDocument::parse(R"([{"id":1,"title":"a"},{"id":"12","title":"b"}])").root()));
    // An object where a list is expected is refused too.
    QVERIFY_THROWS_EXCEPTION(FormatError, json::readList<Todo>(JsonDocument::parse(R"({"id":1})").root()));
}

void TestRecords::copyWithSharesLists()
{
    // One task with a reminder and an attachment, so the copy below can be checked for sharing
    // those lists.
    const Todo todo = Todo::fromJson(
        JsonDocument::parse(task(R"("completed":false,"reminders":[{"id":4,"remind_at":"2025-03-04T08:30:00Z"}],)"
                                 R"("attachments":[{"id":8}])"))
            .root());
    // copyWith(true) returns a completed copy and leaves the source unchanged; copying back with
    // false gives a value equal to the original.
    const Todo done = todo.copyWith(true);
    QVERIFY(done.completed());
    QVERIFY(!todo.completed());
    QVERIFY(done != todo);
    QCOMPARE(done.copyWith(false), todo);
    QCOMPARE(done.title(), todo.title());
    // Equal data pointers show the copy shares the reminder and attachment lists with the original
    // rather than copying them.
    QVERIFY(done.reminders().constData() == todo.reminders().constData());
    QVERIFY(done.attachments().constData() == todo.attachments().constData());
}

void TestRecords::colorFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("color"); // invalid: does not parse

    QTest::newRow("six digits") << "#3b82f6" << rgb(0xFF3B82F6);
    QTest::newRow("upper case, no hash") << "EF4444" << rgb(0xFFEF4444);
    // Three digits are read as a number, not expanded to six, so "#abc" is 0x000ABC with full
    // alpha.
    QTest::newRow("short form is the plain number") << "#abc" << rgb(0xFF000ABC);
    // Eight digits lose their leading byte and the alpha is always set to full, so "#80ff0000"
    // reads as opaque 0xFF0000.
    QTest::newRow("alpha byte ignored") << "#80ff0000" << rgb(0xFFFF0000);
    // Every hash is removed before the digits are read, so "12#3456" reads as 0x123456.
    QTest::newRow("hash removed wherever it is") << "12#3456" << rgb(0xFF123456);
    QTest::newRow("word") << "teal" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("hash alone") << "#" << QVariant();
    // Seventeen hex digits overflow 64 bits and so do not parse.
    QTest::newRow("too long to be a number") << "#11112222333344445" << QVariant();
}

void TestRecords::colorFromText()
{
    QFETCH(QString, text);
    QFETCH(QVariant, color);
    // The leading scope picks the free function over this test slot of the same name.
    const auto parsed = ::colorFromText(text);
    QCOMPARE(parsed.has_value(), color.isValid());
    if (parsed)
        QCOMPARE(QVariant(*parsed), color);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
