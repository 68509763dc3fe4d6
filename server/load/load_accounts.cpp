/*
 * Seeds the database with numbered test accounts and their tasks for the load tool. If an
 * account's login already exists, that account is skipped whole, so seeding again creates no
 * duplicates and does not top up its tasks.
 */
#include "load_accounts.h"

#include "accounts/accounts.h"
#include "accounts/users.h"
#include "storage/database.h"
#include "storage/write_transaction.h"
#include "tasks/task_store.h"

namespace kelvory::load {

QString loadUsername(int index)
{
    // The index is zero-based while the names start at 1, so index 0 gives "load1".
    return QStringLiteral("load%1").arg(index + 1);
}

void seedLoadAccounts(server::Database &db, int accounts, int tasks)
{
    for (int index = 0; index < accounts; ++index) {
        const QString username = loadUsername(index);
        if (server::findUserByLogin(db, username))
            continue;
        const qint64 userId
            = server::createUser(db, username + QStringLiteral("@example.com"), username, {}, loadPassword);
        server::WriteTransaction transaction(db);
        for (int task = 0; task < tasks; ++task) {
            server::TaskFields fields
                = server::TaskFields::titled(QStringLiteral("Task %1 of %2").arg(task + 1).arg(username));
            fields.notes = QStringLiteral("Notes of a task the load reads and writes.");
            // Due dates cycle over 60 consecutive days from a fixed start, so task 61 gets the
            // same date as task 1.
            fields.dueDate = QDate(2027, 1, 1).addDays(task % 60);
            server::createTask(db, userId, fields);
        }
        transaction.commit();
    }
}

} // namespace kelvory::load
