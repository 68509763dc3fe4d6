#include "models/category.h"
#include "models/json_document.h"
#include "planning_fixture.h"
#include "views/group_facts.h"
#include "views/group_tree.h"
#include "views/group_tree_rows.h"
#include "views/task_facts.h"
#include "views/view_resolution.h"

#include <QTest>

using fixture::at;
using fixture::task;

namespace {

// Parses one JSON object into a `Category`. Malformed text throws from `JsonDocument::parse`.
Category group(const QByteArray &json)
{
    return Category::fromJson(JsonDocument::parse(json).root());
}

// The tree written out as "name(total)[children]" in order, for compact comparisons.
QString outline(const QList<GroupNode> &nodes)
{
    QStringList parts;
    for (const GroupNode &node : nodes) {
        // The total printed is `node.total()`, which the rows below show includes every
        // descendant's count.
        QString part = QStringLiteral("%1(%2)").arg(node.category.name()).arg(node.total());
        if (!node.children.isEmpty())
            part += QLatin1Char('[') + outline(node.children) + QLatin1Char(']');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// The rows written out: groups as depth dashes and name, marked + when folded; the other rows by kind.
QString outline(const QList<GroupRow> &rows)
{
    QStringList parts;
    for (const GroupRow &row : rows) {
        if (row.kind == GroupRow::NoOwnGroups)
            parts.append(QStringLiteral("<none>"));
        else if (row.kind == GroupRow::SharedHeading)
            parts.append(QStringLiteral("<shared>"));
        else
            parts.append(QString(row.depth, QLatin1Char('-')) + row.category.name() + (row.collapsed ? "+" : "")
                + QStringLiteral("(%1)").arg(row.total));
    }
    return parts.join(QLatin1Char(' '));
}

QList<Category> groups(const QList<QByteArray> &items)
{
    QList<Category> list;
    for (const QByteArray &item : items)
        list.append(group(item));
    return list;
}

} // namespace

using Groups = QList<Category>;
using IdSet = std::set<qint64>;
// Registers the `std::set` so the collapsed ids can be a data column.
Q_DECLARE_METATYPE(IdSet)

class TestMainScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupTree_data();
    void groupTree();
    void groupRows_data();
    void groupRows();
    void viewResolution_data();
    void viewResolution();
    void tileTexts_data();
    void tileTexts();
    void groupTexts_data();
    void groupTexts();
};

void TestMainScreenRules::groupTree_data()
{
    QTest::addColumn<Groups>("input");
    QTest::addColumn<QString>("expected");

    // Names sort without regard to case, so "archive" comes before "Work". Work's total adds its
    // child's, 2 + 3 = 5.
    QTest::newRow("lower-cased order, children under parents")
        << groups({ R"({"id":1,"name":"Work","todo_count":2})", R"({"id":2,"name":"Clients","parent":1,"todo_count":3})",
               R"({"id":3,"name":"archive"})" })
        << "archive(0) Work(5)[Clients(3)]";
    // A parent id missing from the list does not hide the group; it becomes a root.
    QTest::newRow("parent not loaded: a root")
        << groups({ R"({"id":2,"name":"Clients","parent":99,"todo_count":1})" }) << "Clients(1)";
    // Totals sum across every level: Home is 0 + 1 + 2 = 3, and garden is 1 + 2 = 3.
    QTest::newRow("children sorted, totals over every level")
        << groups({ R"({"id":1,"name":"Home"})", R"({"id":4,"name":"garden","parent":1,"todo_count":1})",
               R"({"id":5,"name":"Beds","parent":4,"todo_count":2})", R"({"id":6,"name":"Attic","parent":1})" })
        << "Home(3)[Attic(0) garden(3)[Beds(2)]]";
    // Groups whose parents form a loop never reach a root, so only C is listed.
    QTest::newRow("a cycle of parents does not appear")
        << groups({ R"({"id":1,"name":"A","parent":2})", R"({"id":2,"name":"B","parent":1})", R"({"id":3,"name":"C"})" })
        << "C(0)";
}

void TestMainScreenRules::groupTree()
{
    QFETCH(Groups, input);
    QFETCH(QString, expected);
    QCOMPARE(outline(buildGroupTree(input)), expected);
}

void TestMainScreenRules::groupRows_data()
{
    QTest::addColumn<Groups>("input");
    QTest::addColumn<IdSet>("collapsed");
    QTest::addColumn<QString>("expected");

    const Groups nested = groups({ R"({"id":1,"name":"Work","todo_count":1})",
        R"({"id":2,"name":"Clients","parent":1,"todo_count":3})", R"({"id":3,"name":"Acme","parent":2,"todo_count":2})",
        R"({"id":4,"name":"Home"})" });
    // Depth becomes the dash count. Totals roll up: Work is 1 + 3 + 2 = 6 and Clients is 3 + 2 =
    // 5.
    QTest::newRow("open") << nested << IdSet {} << "Home(0) Work(6) -Clients(5) --Acme(2)";
    // Folding id 1 marks Work with "+" and drops both levels below it. The total of 6 is
    // unchanged.
    QTest::newRow("folded parent hides every level, keeps its count")
        << nested << IdSet { 1 } << "Home(0) Work+(6)";
    // Home has no children, so folding it adds the mark and nothing else.
    QTest::newRow("folding a leaf changes nothing shown") << nested << IdSet { 4 } << "Home+(0) Work(6) -Clients(5) --Acme(2)";

    QTest::newRow("only shared groups")
        << groups({ R"({"id":7,"name":"Garden","access":"write","owner_name":"Sam"})" }) << IdSet {}
        << "<none> <shared> Garden(0)";
    // Packing sits under the listed shared Trip and is not a row of its own; its 4 roll into
    // Trip's 5. Bills' parent 50 is absent, so Bills is listed. Trip shows no fold mark although
    // its id is in the collapsed set.
    QTest::newRow("shared sub-groups: under a shared parent not listed, else listed")
        << groups({ R"({"id":1,"name":"Mine"})", R"({"id":7,"name":"Trip","access":"read","todo_count":1})",
               R"({"id":8,"name":"Packing","access":"read","parent":7,"todo_count":4})",
               R"({"id":9,"name":"Bills","access":"write","parent":50})" })
        << IdSet { 7 } << "Mine(0) <shared> Bills(0) Trip(5)";
}

void TestMainScreenRules::groupRows()
{
    QFETCH(Groups, input);
    QFETCH(IdSet, collapsed);
    QFETCH(QString, expected);
    QCOMPARE(outline(groupTreeRows(input, collapsed)), expected);
}

void TestMainScreenRules::viewResolution_data()
{
    QTest::addColumn<ViewChoice::Value>("choice");
    QTest::addColumn<QList<QByteArray>>("tasks");
    QTest::addColumn<QString>("expected");

    // Wednesday 12 March 2025; the week starts on Monday the 10th.
    const QByteArray today = R"({"id":1,"title":"t","due_date":"2025-03-12"})";
    const QByteArray doneToday = R"({"id":2,"title":"t","due_date":"2025-03-12","completed":true})";
    const QByteArray laterThisWeek = R"({"id":3,"title":"t","due_date":"2025-03-16"})";
    const QByteArray nextWeek = R"({"id":4,"title":"t","due_date":"2025-03-17"})";
    const auto times = [](const QByteArray &item, int count) { return QList<QByteArray>(count, item); };

    // Auto picks day at 4 open tasks due today. Otherwise it picks week at 7 open this week,
    // counting today's. The 3 + 3 row falls to list.
    QTest::newRow("4 today: day") << ViewChoice::Auto << times(today, 4) << "day";
    QTest::newRow("3 today, 7 this week: week") << ViewChoice::Auto << times(today, 3) + times(laterThisWeek, 4)
                                                 << "week";
    QTest::newRow("3 today, 6 this week: list") << ViewChoice::Auto << times(today, 3) + times(laterThisWeek, 3)
                                                 << "list";
    // Five completed tasks due today would pass the day count, but only the 3 open ones count.
    QTest::newRow("completed tasks do not count") << ViewChoice::Auto << times(today, 3) + times(doneToday, 5) << "list";
    QTest::newRow("next week does not count") << ViewChoice::Auto << times(laterThisWeek, 6) + times(nextWeek, 3)
                                               << "list";
    // An explicit choice is returned as is, even with 9 tasks due today.
    QTest::newRow("list stays list") << ViewChoice::List << times(today, 9) << "list";
    QTest::newRow("week") << ViewChoice::Week << QList<QByteArray>() << "week";
    QTest::newRow("day") << ViewChoice::Day << QList<QByteArray>() << "day";
}

void TestMainScreenRules::viewResolution()
{
    QFETCH(ViewChoice::Value, choice);
    QFETCH(QList<QByteArray>, tasks);
    QFETCH(QString, expected);

    QList<Todo> visible;
    for (const QByteArray &json : tasks)
        visible.append(task(json));
    QCOMPARE(resolveView(choice, visible, at("2025-03-12 10:00"), 1), expected);
}

void TestMainScreenRules::tileTexts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("spoken");

    // Now is 4 March 2025, 10:00.
    QTest::newRow("late, with time")
        << QByteArray(R"({"id":1,"title":"Buy milk","priority":3,"priority_label":"High","due_date":"2025-03-04","due_time":"09:30:00"})")
        << true << "Mar 4 · 09:30 · late" << "Buy milk, high priority, due today 09:30, late";
    // A date without a time is not late the same day. The 90-minute estimate is spoken as "1h
    // 30m".
    QTest::newRow("due later today, no time")
        << QByteArray(R"({"id":2,"title":"Call","priority_label":"Low","due_date":"2025-03-04","estimated_minutes":90})")
        << false << "Mar 4" << "Call, low priority, due today, estimate 1h 30m";
    // Without a due date the due label is empty even with a time set. A task with no priority
    // label is spoken as medium.
    QTest::newRow("time without a date shows no due item")
        << QByteArray(R"({"id":3,"title":"Read","due_time":"08:00"})") << false << ""
        << "Read, medium priority";
    // The spoken parts follow a fixed order: title, priority, due, group, owner, view only, done.
    // A date that is not today or tomorrow is spoken as the date.
    QTest::newRow("completed, somebody else's, view-only")
        << QByteArray(R"({"id":4,"title":"Plan","due_date":"2025-03-01","completed":true,"access":"read","owner_name":"Sam","category_name":"Trip"})")
        << false << "Mar 1" << "Plan, medium priority, due Mar 1, in Trip, from Sam, view only, done";
    QTest::newRow("own and shared")
        << QByteArray(R"({"id":5,"title":"Rent","is_shared":true,"due_date":"2025-03-05"})") << false << "Mar 5"
        << "Rent, medium priority, due tomorrow, shared";
}

void TestMainScreenRules::tileTexts()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, late);
    QFETCH(QString, due);
    QFETCH(QString, spoken);

    const Todo todo = task(json);
    const QDateTime now = at("2025-03-04 10:00");
    QCOMPARE(TaskFacts::isLate(todo, now), late);
    QCOMPARE(TaskFacts::dueLabel(todo, now), due);
    QCOMPARE(TaskFacts::spoken(todo, now), spoken);
}

void TestMainScreenRules::groupTexts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("audience");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("subtitle");

    const QString day = QStringLiteral("Tuesday, Mar 4");
    // For own groups `share_count` decides the audience. A count of 3 alone gives "3 persons", so
    // `is_shared` is not needed, and 1 uses "person".
    QTest::newRow("own, not shared") << QByteArray(R"({"id":1,"name":"Work"})") << "Only you"
                                     << "Someone shared this group with you. You can add and tick off tasks."
                                     << "Nothing here. Tap + to add a task." << day;
    QTest::newRow("own, shared with one") << QByteArray(R"({"id":1,"name":"Work","is_shared":true,"share_count":1})")
                                          << "Shared with 1 person"
                                          << "Someone shared this group with you. You can add and tick off tasks."
                                          << "Nothing here. Tap + to add a task." << day;
    QTest::newRow("own, shared with three") << QByteArray(R"({"id":1,"name":"Work","share_count":3})")
                                            << "Shared with 3 persons"
                                            << "Someone shared this group with you. You can add and tick off tasks."
                                            << "Nothing here. Tap + to add a task." << day;
    // Shared groups name the owner or fall back to "someone". With view-only access the banner and
    // empty message change, and the subtitle repeats the audience instead of the day.
    QTest::newRow("Alex's, view only") << QByteArray(R"({"id":2,"name":"Trip","access":"read","owner_name":"Alex"})")
                                       << "Shared by Alex · view only" << "Alex shared this group with you to view."
                                       << "Alex has nothing open in this group." << "Shared by Alex · view only";
    QTest::newRow("owner unknown, can edit") << QByteArray(R"({"id":3,"name":"Garden","access":"write"})")
                                             << "Shared by someone · you can edit"
                                             << "Someone shared this group with you. You can add and tick off tasks."
                                             << "Nothing here. Tap + to add a task." << "Shared by someone · you can edit";
    QTest::newRow("owner unknown, view only") << QByteArray(R"({"id":3,"name":"Garden","access":"read"})")
                                              << "Shared by someone · view only"
                                              << "Someone shared this group with you to view."
                                              << "The owner has nothing open in this group."
                                              << "Shared by someone · view only";
}

void TestMainScreenRules::groupTexts()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, audience);
    QFETCH(QString, banner);
    QFETCH(QString, empty);
    QFETCH(QString, subtitle);

    const Category chosen = group(json);
    QCOMPARE(GroupFacts::audience(chosen), audience);
    QCOMPARE(GroupFacts::bannerText(chosen), banner);
    QCOMPARE(GroupFacts::emptyMessage(true, chosen), empty);
    QCOMPARE(GroupFacts::headerSubtitle(true, chosen, at("2025-03-04 10:00")), subtitle);
    // With the first argument false, even an empty `Category` gives the plain empty message.
    QCOMPARE(GroupFacts::emptyMessage(false, Category()), QStringLiteral("Nothing here. Tap + to add a task."));
}

QTEST_GUILESS_MAIN(TestMainScreenRules)
#include "test_main_screen_rules.moc"
