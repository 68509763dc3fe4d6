/*
 * Prepares a live demo service for a benchmark. It seeds a fresh database in a temporary
 * directory, serves that database on the configured host and port, waits until the port accepts
 * connections, and logs in as the demo account so a session is stored. m_ready becomes true only
 * if all of these steps succeed, and the destructor stops the process.
 */
#include "demo_service.h"

#include "await_task.h"
#include "config.h"
#include "platform/keychain_secure_store.h"
#include "services/api_client.h"
#include "services/auth_service.h"

#include <QNetworkAccessManager>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

DemoService::DemoService()
{
    const QString db = m_dir.filePath(QStringLiteral("demo.sqlite"));
    const QString binary = QStringLiteral(KELVORY_SERVER_BINARY);
    const QUrl base(QString::fromUtf8(AppConfig::apiBase));
    // Seeding must exit with code 0, or the constructor returns with m_ready still false.
    if (QProcess::execute(binary, { QStringLiteral("seed-demo"), QStringLiteral("--db"), db }) != 0)
        return;
    m_service.start(binary,
        { QStringLiteral("serve"), QStringLiteral("--listen"),
            QStringLiteral("%1:%2").arg(base.host()).arg(base.port()), QStringLiteral("--db"), db });
    // Up to 100 probes, each waiting up to 100 ms and then sleeping 50 ms, so the wait lasts about
    // 15 s at most.
    for (int attempt = 0; attempt < 100 && !m_ready; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(base.host(), quint16(base.port()));
        m_ready = probe.waitForConnected(100);
        if (!m_ready)
            QThread::msleep(50);
    }
    if (!m_ready)
        return;
    QNetworkAccessManager network;
    KeychainSecureStore store;
    ApiClient api(&network, &store, base.toString(QUrl::StripTrailingSlash));
    AuthService auth(&api);
    // A login that throws clears m_ready, even though the process is already serving.
    try {
        awaitTask(auth.login(QStringLiteral("demo"), QStringLiteral("kelvory-demo")));
    } catch (const std::exception &) {
        m_ready = false;
    }
}

DemoService::~DemoService()
{
    // The process is asked to terminate and then given up to 5 s to exit.
    m_service.terminate();
    m_service.waitForFinished(5000);
}
