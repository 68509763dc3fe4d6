/*
 * Runs the periodic writes in one write transaction: self-completing tasks past their deadline are
 * stored as completed, and the noted share sightings are stored.
 */
#include "tasks/upkeep.h"

#include "http/logging.h"
#include "sharing/share_sightings.h"
#include "storage/database.h"
#include "storage/write_transaction.h"
#include "tasks/auto_complete.h"

namespace kelvory::server {

Upkeep::Upkeep(const Database &db, const ServerOptions &options, ShareSightings &sightings, QObject *parent) :
    QObject(parent), m_db(db), m_options(options), m_sightings(sightings)
{
    // 30'000 ms, i.e. every 30 seconds.
    m_timer.setInterval(30'000);
    connect(&m_timer, &QTimer::timeout, this, &Upkeep::runOnce);
}

void Upkeep::start()
{
    // One round runs at once, so start() does not wait a full interval.
    runOnce();
    m_timer.start();
}

void Upkeep::runOnce()
{
    try {
        WriteTransaction transaction(m_db);
        completeDueTasks(m_db, m_options.timeZone, m_options.now());
        m_sightings.store(m_db);
        transaction.commit();
        // Sightings are forgotten only after the commit, so a failed round keeps them for the next
        // round.
        m_sightings.forget();
    } catch (const DatabaseError &error) {
        // Only DatabaseError is caught; any other exception leaves runOnce().
        qCWarning(lcServer) << "Upkeep postponed:" << error.what();
    }
}

} // namespace kelvory::server
