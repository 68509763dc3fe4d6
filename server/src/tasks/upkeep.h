#pragma once

#include "http/server_options.h"

#include <QObject>
#include <QTimer>

namespace kelvory::server {

class Database;
class ShareSightings;

// The writes that loads no longer make, done on a timer (at start and every 30 seconds) in one short
// write transaction: self-completing tasks past their deadline are stored as completed, and the
// noted share sightings are stored. A busy database only postpones them to the next round.
class Upkeep : public QObject
{
public:
    Upkeep(const Database &db, const ServerOptions &options, ShareSightings &sightings, QObject *parent = nullptr);

    void start();
    void runOnce();

private:
    const Database &m_db;
    const ServerOptions &m_options;
    ShareSightings &m_sightings;
    QTimer m_timer;
};

} // namespace kelvory::server
