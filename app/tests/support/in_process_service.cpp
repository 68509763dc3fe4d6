#include "in_process_service.h"

#include "demo/demo_seed.h"
#include "http/server.h"
#include "storage/database.h"

#include <QHostAddress>

using namespace kelvory::server;

// Each step needs the one before it; m_base stays empty, so isRunning() is false, unless a port
// was bound.
InProcessService::InProcessService(const std::function<void(Database &)> &seed)
{
    if (!m_dir.isValid())
        return;
    m_db = Database::open(m_dir.filePath(QStringLiteral("service.sqlite")));
    seed(*m_db);
    m_server = std::make_unique<Server>(*m_db);
    // Port 0 lets the system pick a free port; a returned 0 leaves m_base empty.
    const quint16 port = m_server->listen(QHostAddress::LocalHost, 0);
    if (port != 0)
        m_base = QStringLiteral("http://127.0.0.1:%1").arg(port);
}

InProcessService::~InProcessService() = default;

void InProcessService::seedDemo(Database &db)
{
    kelvory::server::seedDemo(db, QString::fromLatin1(defaultDemoPassword));
}
