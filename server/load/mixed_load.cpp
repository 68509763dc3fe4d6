/*
 * Drives HTTP load against the server instances and turns the timings into a text report. start
 * signs each account in, one after another, over a single connection to the first target, and
 * stores its token, task ids and list ETag. run then opens the configured connections, spread over
 * the targets in turn. Each connection keeps exactly one request in flight, with next chained from
 * its own answers until the end timer clears m_running. All callbacks share m_accounts and
 * m_figures. end measures processor and machine time against the baselines taken in run and emits
 * finished; a preparation error emits failed instead.
 */
#include "mixed_load.h"

#include "load_accounts.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

namespace kelvory::load {

namespace {

double processorSeconds()
{
    // std::clock gives this process's processor time, not wall time.
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double percentileMs(std::vector<qint64> values, double share)
{
    if (values.empty())
        return 0;
    // Picks the element at rank share*(n-1), truncated, and partially orders the copy around it.
    // With 101 timings, p99 is index 99 and p50 is index 50. Nanoseconds are shown as
    // milliseconds.
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return static_cast<double>(*at) / 1e6;
}

QString kindLine(const char *kind, const std::vector<qint64> &values)
{
    return QStringLiteral("%1 %2: p50 %3 ms, p99 %4 ms\n")
        .arg(QLatin1String(kind))
        .arg(values.size())
        .arg(percentileMs(values, 0.5), 0, 'f', 1)
        .arg(percentileMs(values, 0.99), 0, 'f', 1);
}

} // namespace

QString LoadFigures::report(const LoadSettings &settings) const
{
    std::vector<qint64> all = pollNanoseconds;
    all.insert(all.end(), writeNanoseconds.begin(), writeNanoseconds.end());
    QString text = QStringLiteral("%1 connections over %2 instance(s), %3 s, %4 accounts, %5 % writes\n")
                       .arg(settings.connections)
                       .arg(settings.targets.size())
                       .arg(seconds, 0, 'f', 1)
                       .arg(settings.accounts)
                       .arg(settings.writePercent);
    text += QStringLiteral("requests %1 (%2/s), errors %3\n")
                .arg(all.size())
                .arg(static_cast<double>(all.size()) / seconds, 0, 'f', 0)
                .arg(errors);
    text += kindLine("all", all);
    text += kindLine("polls", pollNanoseconds);
    text += kindLine("writes", writeNanoseconds);
    // The 304 share is taken over polls only, and shows 0 when there were none.
    text += QStringLiteral("polls answered 304: %1 %\n")
                .arg(pollNanoseconds.empty()
                        ? 0.0
                        : 100.0 * static_cast<double>(unchangedPolls) / static_cast<double>(pollNanoseconds.size()),
                    0, 'f', 0);
    text += QStringLiteral("statuses:");
    for (auto it = statuses.begin(); it != statuses.end(); ++it)
        text += QStringLiteral(" %1 x%2").arg(it.key()).arg(it.value());
    text += QStringLiteral("\nprocessor time: load tool %1 s").arg(toolProcessorSeconds, 0, 'f', 1);
    // watchedProcessorSeconds is filled in the same order as settings.watched, so index i refers
    // to the same pid in both.
    for (qsizetype i = 0; i < watchedProcessorSeconds.size(); ++i) {
        text += QStringLiteral(", process %1 %2 s")
                    .arg(settings.watched.at(i))
                    .arg(watchedProcessorSeconds.at(i), 0, 'f', 1);
    }
    text += QStringLiteral("\nmachine busy: %1 %\n").arg(100 * machineBusy, 0, 'f', 0);
    return text;
}

MixedLoad::MixedLoad(LoadSettings settings, QObject *parent) : QObject(parent), m_settings(std::move(settings))
{
    m_accounts.resize(static_cast<std::size_t>(m_settings.accounts));
}

MixedLoad::~MixedLoad() = default;

void MixedLoad::start()
{
    const auto &[address, port] = m_settings.targets.first();
    m_connections.push_back(std::make_unique<HttpConnection>(address, port));
    prepare(0);
}

void MixedLoad::prepare(int index)
{
    // The chain ends after the last account: the sign-in connection is dropped and the timed load
    // begins.
    if (index == m_settings.accounts) {
        m_connections.clear();
        run();
        return;
    }
    HttpConnection *connection = m_connections.front().get();
    const nlohmann::json signIn { { "login", loadUsername(index).toStdString() },
        { "password", loadPassword.toStdString() }, { "app", "load" }, { "device", "kelvory-load" } };
    connection->send("POST", "/api/token/password/", { { "Content-Type", "application/json" } },
        QByteArray::fromStdString(signIn.dump()), [this, connection, index](HttpAnswer answer) {
            // Any status other than 200 stops the chain, so no later account is prepared and run
            // is never reached.
            if (answer.status != 200) {
                Q_EMIT failed(
                    QStringLiteral("signing in %1 was answered %2").arg(loadUsername(index)).arg(answer.status));
                return;
            }
            Account &account = m_accounts[static_cast<std::size_t>(index)];
            account.token = QByteArray::fromStdString(
                nlohmann::json::parse(answer.body.toStdString()).at("token").get<std::string>());
            connection->send("GET", "/api/todos/", { { "Authorization", "Bearer " + account.token } }, {},
                [this, index](HttpAnswer list) {
                    Account &account = m_accounts[static_cast<std::size_t>(index)];
                    // Parsing without exceptions turns a body that is not JSON into a discarded
                    // value, which fails is_array and is reported like an empty list. An empty
                    // list is refused because next picks a task id from it.
                    const nlohmann::json tasks = nlohmann::json::parse(list.body.toStdString(), nullptr, false);
                    if (list.status != 200 || !tasks.is_array() || tasks.empty()) {
                        Q_EMIT failed(QStringLiteral("%1 has no tasks to read (answer %2); seed first")
                                          .arg(loadUsername(index))
                                          .arg(list.status));
                        return;
                    }
                    for (const auto &task : tasks)
                        account.taskIds.push_back(task.at("id").get<qint64>());
                    account.etag = list.etag;
                    prepare(index + 1);
                });
        });
}

void MixedLoad::run()
{
    for (int i = 0; i < m_settings.connections; ++i) {
        // Connections go round the targets: 32 connections over 2 targets give 16 to each.
        const auto &[address, port] = m_settings.targets.at(i % m_settings.targets.size());
        m_connections.push_back(std::make_unique<HttpConnection>(address, port));
    }
    m_running = true;
    m_processorAtStart = processorSeconds();
    for (const qint64 pid : m_settings.watched)
        m_watchedAtStart.append(processSeconds(pid));
    m_machineAtStart = machineTime();
    m_clock.start();
    QTimer::singleShot(m_settings.duration, Qt::PreciseTimer, this, &MixedLoad::end);
    for (const auto &connection : m_connections)
        next(connection.get());
}

void MixedLoad::next(HttpConnection *connection)
{
    if (!m_running)
        return;
    const auto index = static_cast<std::size_t>(m_random.bounded(m_settings.accounts));
    Account &account = m_accounts[index];
    const QByteArray authorization = "Bearer " + account.token;
    const auto count = [this](const HttpAnswer &answer) {
        ++m_figures.statuses[answer.status];
        // Status 0 and every status from 400 up count as errors, in addition to being tallied by
        // value.
        if (answer.status == 0 || answer.status >= 400)
            ++m_figures.errors;
    };
    // bounded(100) gives 0 to 99, so with writePercent 20 the values 0 to 19 make a write: 20
    // percent of requests.
    if (static_cast<int>(m_random.bounded(100)) < m_settings.writePercent) {
        const qint64 taskId = account.taskIds[m_random.bounded(static_cast<quint32>(account.taskIds.size()))];
        // The run-wide counter means each rename sets a title that no task has had during the run.
        const nlohmann::json change { { "title", QStringLiteral("Renamed %1").arg(++m_renames).toStdString() } };
        connection->send("PATCH", "/api/todos/" + QByteArray::number(taskId) + '/',
            { { "Authorization", authorization }, { "Content-Type", "application/json" } },
            QByteArray::fromStdString(change.dump()), [this, connection, count](HttpAnswer answer) {
                // Answers that arrive after end are dropped, so the figures stay fixed once the
                // report is built and no new request follows.
                if (!m_running)
                    return;
                count(answer);
                m_figures.writeNanoseconds.push_back(answer.nanoseconds);
                next(connection);
            });
        return;
    }
    HttpConnection::Headers headers { { "Authorization", authorization }, { "Accept-Encoding", "gzip" } };
    if (!account.etag.isEmpty())
        headers.append({ "If-None-Match", account.etag });
    connection->send("GET", "/api/todos/", headers, {}, [this, connection, count, index](HttpAnswer answer) {
        if (!m_running)
            return;
        count(answer);
        m_figures.pollNanoseconds.push_back(answer.nanoseconds);
        // Only a 200 replaces the stored ETag; a 304 or an error keeps the old one for this
        // account's next poll.
        if (answer.status == 304)
            ++m_figures.unchangedPolls;
        else if (answer.status == 200)
            m_accounts[index].etag = answer.etag;
        next(connection);
    });
}

void MixedLoad::end()
{
    m_running = false;
    // The duration comes from the elapsed clock rather than the configured time, so the request
    // rate reflects the actual span.
    m_figures.seconds = static_cast<double>(m_clock.nsecsElapsed()) / 1e9;
    m_figures.toolProcessorSeconds = processorSeconds() - m_processorAtStart;
    for (qsizetype i = 0; i < m_settings.watched.size(); ++i)
        m_figures.watchedProcessorSeconds.append(processSeconds(m_settings.watched.at(i)) - m_watchedAtStart.at(i));
    const MachineTime machine = machineTime();
    const double busy = machine.busy - m_machineAtStart.busy;
    const double idle = machine.idle - m_machineAtStart.idle;
    // For example, 30 s busy and 90 s idle give 0.25. The guard gives 0 when /proc could not be
    // read and both deltas are zero.
    m_figures.machineBusy = busy + idle > 0 ? busy / (busy + idle) : 0;
    Q_EMIT finished(m_figures.report(m_settings));
}

} // namespace kelvory::load
