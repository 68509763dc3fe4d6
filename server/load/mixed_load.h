#pragma once

#include "http_connection.h"
#include "processor_time.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRandomGenerator>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace kelvory::load {

struct LoadSettings
{
    // Where the service instances listen; the connections are spread over them in turn.
    QList<QPair<QHostAddress, quint16>> targets;
    int connections = 32;
    std::chrono::seconds duration { 20 };
    int writePercent = 20;
    int accounts = 50;
    // Processes whose processor time during the run is reported (the instances, the database).
    QList<qint64> watched;
};

// What one run measured.
struct LoadFigures
{
    std::vector<qint64> pollNanoseconds;
    std::vector<qint64> writeNanoseconds;
    qint64 unchangedPolls = 0;
    QMap<int, qint64> statuses;
    qint64 errors = 0;
    double seconds = 0;
    double toolProcessorSeconds = 0;
    QList<double> watchedProcessorSeconds;
    // The share of the machine's processor time that was busy, 0 to 1.
    double machineBusy = 0;

    // Several lines for a person: requests per second, p50 and p99 by kind, errors by status.
    QString report(const LoadSettings &settings) const;
};

// The mix a client population makes: each request is for one of the accounts at random; most
// are polls of its task list with the ETag last seen for it (answered 304 when nothing changed),
// the rest rename one of its tasks. Each connection sends its next request as soon as its answer
// is in, for the given time.
class MixedLoad : public QObject
{
    Q_OBJECT

public:
    explicit MixedLoad(LoadSettings settings, QObject *parent = nullptr);
    ~MixedLoad() override;

    // Signs every account in and reads its tasks, then runs the load.
    void start();

Q_SIGNALS:
    void finished(const QString &report);
    void failed(const QString &why);

private:
    struct Account
    {
        QByteArray token;
        QByteArray etag;
        std::vector<qint64> taskIds;
    };

    void prepare(int index);
    void run();
    void next(HttpConnection *connection);
    void end();

    LoadSettings m_settings;
    std::vector<Account> m_accounts;
    std::vector<std::unique_ptr<HttpConnection>> m_connections;
    QRandomGenerator m_random { 20261217 };
    LoadFigures m_figures;
    QElapsedTimer m_clock;
    double m_processorAtStart = 0;
    QList<double> m_watchedAtStart;
    MachineTime m_machineAtStart;
    bool m_running = false;
    qint64 m_renames = 0;
};

} // namespace kelvory::load
