/*
 * Seeds the demo's three accounts and their data. Each account is looked up first. Missing
 * accounts are created and found ones reused, and only the demo person's password is reset. One
 * write transaction then clears the task data and calendar feeds of all three and refills them.
 * The attachment files that the clearing returned are removed after the commit.
 */
#include "demo/demo_seed.h"

#include "accounts/accounts.h"
#include "attachments/attachment_files.h"
#include "calendar/calendar_feed_store.h"
#include "demo/demo_accounts.h"
#include "demo/demo_calendar.h"
#include "demo/demo_people.h"
#include "demo/demo_tasks.h"
#include "storage/write_transaction.h"
#include "tasks/task_store.h"

#include <QDate>

#include <array>

namespace kelvory::server {

namespace {

struct DemoPerson
{
    // Kept as Latin-1 text and turned into QString at each use.
    const char *email;
    const char *username;
    const char *name;
};

// The demo person first, then Sam and Alex.
constexpr std::array<DemoPerson, 3> demoPeople { {
    { demoEmail, demoUsername, demoName },
    { demoSharerEmail, demoSharerUsername, "Sam Rivera" },
    { demoInviterEmail, demoInviterUsername, "Alex Kim" },
} };

} // namespace

qint64 seedDemo(Database &db, const QString &password)
{
    // Every account is looked up before any is touched, so a refusal changes nothing.
    std::array<std::optional<qint64>, demoPeople.size()> existing;
    for (std::size_t i = 0; i < demoPeople.size(); ++i)
        existing[i] = findDemoAccount(
            db, QString::fromLatin1(demoPeople[i].email), QString::fromLatin1(demoPeople[i].username));

    // Sam and Alex, when found, keep the password they already have.
    if (existing[0])
        resetPassword(db, *existing[0], password);
    std::array<qint64, demoPeople.size()> ids {};
    for (std::size_t i = 0; i < demoPeople.size(); ++i) {
        const DemoPerson &person = demoPeople[i];
        // Accounts are created here, before the write transaction below opens.
        ids[i] = existing[i] ? *existing[i]
                             : createUser(db, QString::fromLatin1(person.email), QString::fromLatin1(person.username),
                                 QString::fromLatin1(person.name), password);
    }
    // The binding order follows demoPeople: demo person, Sam, Alex.
    const auto [demoId, samId, alexId] = ids;

    const QDate today = QDate::currentDate();
    QStringList oldFiles;
    WriteTransaction transaction(db);
    for (const qint64 id : ids) {
        oldFiles += removeTaskData(db, id);
        removeCalendarFeeds(db, id);
    }
    addDemoTasks(db, demoId, today);
    addDemoCalendar(db, demoId);
    addDemoSharing(db, demoId, samId, alexId, today);
    transaction.commit();
    // Reached only after the commit; a throw inside the transaction skips this line and the files
    // stay.
    removeAttachmentFiles(db, oldFiles);
    return demoId;
}

} // namespace kelvory::server
