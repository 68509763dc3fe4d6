/*
 * Seeds the demo. The demo person is found by user name and given `password`, or created with it;
 * Sam and Alex come from demoAccount and stay unchanged when present. One write transaction clears
 * the task data and calendar feeds of all three and refills them. The attachment files returned by
 * the clearing are deleted only after the commit.
 */
#include "demo_seed.h"

#include "accounts.h"
#include "attachment_files.h"
#include "calendar_feed_store.h"
#include "demo_accounts.h"
#include "demo_calendar.h"
#include "demo_people.h"
#include "demo_tasks.h"
#include "task_data.h"
#include "users.h"
#include "write_transaction.h"

#include <QDate>

namespace kelvory::server {

qint64 seedDemo(Database &db, const QString &password)
{
    qint64 demoId = 0;
    if (const std::optional<UserRecord> existing = findUserByUsername(db, QString::fromLatin1(demoUsername))) {
        resetPassword(db, existing->id, password);
        demoId = existing->id;
    } else {
        demoId = createUser(db, QString::fromLatin1(demoEmail), QString::fromLatin1(demoUsername),
            QString::fromLatin1(demoName), password);
    }
    const qint64 samId = demoAccount(
        db, QString::fromLatin1(demoSharerEmail), QStringLiteral("sam"), QStringLiteral("Sam Rivera"), password);
    const qint64 alexId = demoAccount(
        db, QString::fromLatin1(demoInviterEmail), QStringLiteral("alex"), QStringLiteral("Alex Kim"), password);

    const QDate today = QDate::currentDate();
    QStringList oldFiles;
    WriteTransaction transaction(db);
    for (const qint64 id : { demoId, samId, alexId }) {
        oldFiles += removeTaskData(db, id);
        removeCalendarFeeds(db, id);
    }
    addDemoTasks(db, demoId, today);
    addDemoCalendar(db, demoId);
    addDemoSharing(db, demoId, samId, alexId, today);
    transaction.commit();
    // Skipped when anything inside the transaction throws, so the files stay in place.
    removeAttachmentFiles(db, oldFiles);
    return demoId;
}

} // namespace kelvory::server
