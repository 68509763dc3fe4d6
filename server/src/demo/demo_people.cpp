/*
 * Creates groups owned by two other people, Sam and Alex, and shares them with the demo account.
 * Due dates count from `today`, so the example stays current whenever it is seeded.
 */
#include "demo/demo_people.h"

#include "demo/demo_seed.h"
#include "sharing/share_store.h"
#include "tasks/group_store.h"
#include "tasks/task_store.h"

#include <QTime>

namespace kelvory::server {

namespace {

// A task in `group` due on `day`, at `time` when one is given.
TaskFields dated(const QString &title, qint64 group, QDate day, std::optional<QTime> time = {})
{
    TaskFields fields = TaskFields::titled(title, group);
    fields.dueDate = day;
    fields.dueTime = time;
    return fields;
}

} // namespace

void addDemoSharing(const Database &db, qint64 demoId, qint64 samId, qint64 alexId, QDate today)
{
    const QString demo = QString::fromLatin1(demoEmail);

    const qint64 offsite = createGroup(db, samId, QStringLiteral("Team offsite"), QStringLiteral("#ec4899"));
    createTask(db, samId, dated(QStringLiteral("Collect dietary needs"), offsite, today.addDays(2)));
    createTask(db, samId, dated(QStringLiteral("Book the venue"), offsite, today.addDays(3), QTime(12, 0)));
    createTask(db, samId, dated(QStringLiteral("Draft the agenda"), offsite, today.addDays(5)));
    // The demo account accepts the invitation to the offsite group at once, with write access.
    acceptInvitation(db, demoId, shareGroup(db, samId, offsite, demo, QStringLiteral("write")));

    const qint64 bookClub = createGroup(db, alexId, QStringLiteral("Book club"), QStringLiteral("#14b8a6"));
    createTask(db, alexId, dated(QStringLiteral("Pick next month's book"), bookClub, today.addDays(4)));
    createTask(db, alexId, dated(QStringLiteral("Host the next meeting"), bookClub, today.addDays(6), QTime(19, 0)));
    // Read access, and no acceptInvitation call, unlike the offsite group.
    shareGroup(db, alexId, bookClub, demo, QStringLiteral("read"));
}

} // namespace kelvory::server
