/*
 * Fills in the demo person's groups and tasks. Groups are created in array order, and a hash maps
 * each name to its new id, so a later group or a task can name its group; a parent must therefore
 * come earlier in the list. Each task row becomes TaskFields through fieldsOf, dated from `today`.
 * A row then gets a reminder and the outline attachment when it asks for them.
 */
#include "demo/demo_tasks.h"

#include "attachments/attachment_store.h"
#include "tasks/group_store.h"
#include "tasks/task_store.h"

#include <QHash>
#include <QTime>

#include <optional>

namespace kelvory::server {

namespace {

struct DemoGroup
{
    const char *name;
    const char *color;
    // Name of an earlier group in demoGroups; null for a top-level group.
    const char *parent;
};

const DemoGroup demoGroups[] = {
    { "Work", "#3b82f6", nullptr },
    { "Clients", "#8b5cf6", "Work" },
    { "Personal", "#10b981", nullptr },
    { "Shopping", "#f59e0b", nullptr },
};

// A task of the demo, dated relative to the day the demo is prepared.
struct DemoTask
{
    const char *title;
    const char *group; // none: not in a group
    std::optional<int> day; // days after today; none: no due date
    const char *time; // "HH:mm"; none: no due time
    std::optional<int> estimate; // minutes
    int priority; // 1 low, 2 medium, 3 high
    std::optional<int> remindBefore; // minutes before the deadline (17:00 on a day without a time)
    const char *notes;
    // The three flags default to false, so a row may stop after its notes.
    bool completed = false;
    bool autoComplete = false;
    bool attachOutline = false;
};

// Rows fill DemoTask in field order: title, group, day, time, estimate, priority, remindBefore,
// notes, then the optional flags. A day of -1 is yesterday, and {} leaves a value empty.
const DemoTask demoTasks[] = {
    { "Send meeting notes", "Work", -1, "17:00", 15, 3, {}, "Decisions, owners and dates from Monday's planning." },
    { "Review pull requests", "Work", 0, "15:00", 45, 2, 15, "" },
    { "Check last night's backup", "Work", 0, "18:00", 10, 1, {}, "Completes itself at six.", false, true },
    { "Prepare quarterly report", "Work", 1, "10:00", 120, 3, 60,
        "Numbers from finance are in the shared folder; outline attached.", false, false, true },
    { "Retrospective prep", "Work", 2, "13:00", 30, 2, {}, "" },
    { "Update project roadmap", "Work", 3, nullptr, 90, 2, {}, "" },
    { "Book travel for the conference", "Work", 6, "12:00", 30, 1, 24 * 60, "Train if it is under five hours." },
    { "Call Northwind about the renewal", "Clients", 0, "11:30", 30, 3, 15, "Ask about the second site." },
    { "Invoice Fabrikam", "Clients", 1, "16:00", 20, 2, {}, "" },
    { "Draft proposal for Contoso", "Clients", 4, nullptr, 180, 3, {}, "Scope, timeline, three price options." },
    { "Follow up with Tailspin", "Clients", 5, "10:00", 15, 1, {}, "" },
    { "Pay the electricity bill", "Personal", -1, nullptr, 10, 3, {}, "" },
    { "Water the plants", "Personal", -1, nullptr, 10, 1, {}, "", true },
    { "Call Mum", "Personal", 0, "19:00", 30, 2, {}, "" },
    { "Go for a run", "Personal", 1, "07:00", 45, 1, {}, "" },
    { "Dentist appointment", "Personal", 2, "08:30", 60, 2, 24 * 60, "Dr. Weber, second floor." },
    { "Read the book club chapter", "Personal", 3, "21:00", 60, 1, {}, "" },
    { "Renew passport", "Personal", 7, nullptr, 45, 2, {}, "Bring two photos and the old passport." },
    { "Buy groceries", "Shopping", 0, "18:30", 40, 2, 30, "Milk, eggs, spinach, coffee beans." },
    { "Pick up dry cleaning", "Shopping", 1, "17:30", 15, 2, {}, "" },
    { "Birthday gift for Alex", "Shopping", 4, nullptr, 30, 3, {}, "Something for the garden?" },
    { "New running shoes", "Shopping", 6, nullptr, 60, 1, {}, "" },
    { "Cancel the unused streaming plan", nullptr, -1, nullptr, 10, 1, {}, "", true },
    { "Plan the weekend trip", nullptr, {}, nullptr, 60, 1, {}, "Lakes or mountains?" },
    { "Sort out photo backups", nullptr, {}, nullptr, {}, 2, {}, "" },
};

// Text of the attachment added to the one task that sets attachOutline.
const char outline[] = "Quarterly report - outline\n"
                       "\n"
                       "1. Highlights of the quarter\n"
                       "2. Revenue and costs against plan\n"
                       "3. Client renewals: Northwind, Fabrikam\n"
                       "4. Risks and next steps\n";

// Copies one row into TaskFields. No day leaves dueDate empty and no time leaves dueTime empty;
// the caller adds the reminder and the attachment.
TaskFields fieldsOf(const DemoTask &task, std::optional<qint64> group, QDate today)
{
    TaskFields fields;
    fields.title = QString::fromUtf8(task.title);
    fields.notes = QString::fromUtf8(task.notes);
    fields.groupId = group;
    fields.priority = task.priority;
    if (task.day)
        fields.dueDate = today.addDays(*task.day);
    if (task.time)
        fields.dueTime = QTime::fromString(QString::fromLatin1(task.time), QStringLiteral("HH:mm"));
    fields.estimatedMinutes = task.estimate;
    fields.completed = task.completed;
    fields.autoComplete = task.autoComplete;
    return fields;
}

} // namespace

void addDemoTasks(const Database &db, qint64 demoId, QDate today)
{
    QHash<QString, qint64> groups;
    for (const DemoGroup &group : demoGroups) {
        // QHash::value gives 0 for an unknown name, which is why a parent must be listed before
        // its child.
        const std::optional<qint64> parent
            = group.parent ? std::optional<qint64>(groups.value(QString::fromLatin1(group.parent))) : std::nullopt;
        groups.insert(QString::fromLatin1(group.name),
            createGroup(db, demoId, QString::fromLatin1(group.name), QString::fromLatin1(group.color), parent));
    }
    for (const DemoTask &task : demoTasks) {
        const std::optional<qint64> group
            = task.group ? std::optional<qint64>(groups.value(QString::fromLatin1(task.group))) : std::nullopt;
        const TaskFields fields = fieldsOf(task, group, today);
        const qint64 id = createTask(db, demoId, fields);
        // Needs both a lead time and a due date; a lead time on an undated task adds no reminder.
        if (task.remindBefore && fields.dueDate) {
            // Example: "Review pull requests" at 15:00 with 15 minutes gives a reminder at 14:45;
            // "Dentist appointment" at 08:30 with 24 * 60 gives 08:30 the day before.
            const QDateTime deadline(*fields.dueDate, fields.dueTime.value_or(QTime(17, 0)));
            addReminder(db, id, deadline.addSecs(-60 * *task.remindBefore));
        }
        // Only "Prepare quarterly report" sets this flag.
        if (task.attachOutline)
            addAttachment(db, id, QStringLiteral("quarterly-outline.txt"), QStringLiteral("text/plain"), outline);
    }
}

} // namespace kelvory::server
