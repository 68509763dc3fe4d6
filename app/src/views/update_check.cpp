/*
 * Runs one update check at a time: check() starts the doCheck coroutine only while none is
 * running, and doCheck raises `checking` around the awaited service call, then sends one of three
 * messages through `outcome`.
 */
#include "views/update_check.h"

#include "services/update_service.h"

#include <QPointer>

UpdateCheck::UpdateCheck(QObject *parent) : QObject(parent) { }

void UpdateCheck::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    Q_EMIT checkingChanged();
}

void UpdateCheck::check()
{
    if (!m_checking)
        doCheck();
}

QCoro::Task<> UpdateCheck::doCheck()
{
    // The object can be destroyed while the check is awaited; the guard ends the coroutine without
    // touching it.
    QPointer<UpdateCheck> self(this);
    setChecking(true);
    std::optional<AvailableUpdate> update;
    bool failed = false;
    try {
        update = co_await UpdateService::instance().check();
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    setChecking(false);
    if (failed)
        Q_EMIT outcome(QStringLiteral("Could not check for updates."));
    else if (update)
        Q_EMIT outcome(QStringLiteral("Kelvory %1 is available from %2").arg(update->version, update->downloadUrl.toString()));
    else
        Q_EMIT outcome(QStringLiteral("You're on the latest build."));
}
