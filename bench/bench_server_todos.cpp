// The service answering GET /api/todos/ for an account with 10,000 tasks, over HTTP on a loopback
// port, against the same two statements run directly on the database; the ratio of the medians is
// printed at the end.

#include "accounts/accounts.h"
#include "accounts/tokens.h"
#include "attachments/attachment_store.h"
#include "http/server.h"
#include "storage/database.h"
#include "storage/write_transaction.h"
#include "tasks/group_store.h"
#include "tasks/task_listing.h"
#include "tasks/task_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace kelvory::server;

namespace {

constexpr int taskCount = 10000;

// One account with 10,000 tasks across nested groups, some with reminders and attachments, served
// on 127.0.0.1.
struct Setup
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Server> server;
    quint16 port = 0;
    qint64 userId = 0;
    QString token;
    QNetworkAccessManager network;

    Setup()
    {
        db = Database::open(dir.filePath(QStringLiteral("bench.sqlite")));
        userId = createUser(*db, QStringLiteral("bench@example.com"), QStringLiteral("bench"), QStringLiteral("Bench"),
            QStringLiteral("correct horse"));
        WriteTransaction transaction(*db);
        const qint64 work = createGroup(*db, userId, QStringLiteral("Work"), QStringLiteral("#3b82f6"));
        const qint64 groups[]
            = { work, createGroup(*db, userId, QStringLiteral("Clients"), QStringLiteral("#10b981"), work),
                  createGroup(*db, userId, QStringLiteral("Home"), QStringLiteral("#f59e0b")), -1 };
        const QDate today = QDate::currentDate();
        for (int i = 0; i < taskCount; ++i) {
            TaskFields fields = TaskFields::titled(QStringLiteral("Task number %1").arg(i));
            fields.notes = QStringLiteral("Some notes for task %1").arg(i);
            if (groups[i % 4] > 0)
                fields.groupId = groups[i % 4];
            fields.priority = 1 + i % 3;
            if (i % 5 != 0)
                fields.dueDate = today.addDays(i % 60 - 20);
            if (i % 3 == 0)
                fields.dueTime = QTime(8 + i % 10, (i % 4) * 15);
            if (i % 2 == 0)
                fields.estimatedMinutes = 15 * (1 + i % 8);
            fields.completed = i % 7 == 0;
            const qint64 task = createTask(*db, userId, fields);
            if (i % 4 == 0)
                addReminder(*db, task, QDateTime::currentDateTimeUtc().addSecs(i * 60));
            if (i % 100 == 0)
                addAttachment(*db, task, QStringLiteral("file %1.txt").arg(i), QStringLiteral("text/plain"), "bytes");
        }
        token = issueToken(*db, userId, QStringLiteral("bench"), QStringLiteral("bench"));
        transaction.commit();
        server = std::make_unique<Server>(*db);
        port = server->listen(QHostAddress::LocalHost, 0);
    }
};

Setup &setup()
{
    static Setup instance;
    return instance;
}

void BM_ServiceAnswersTodoList(benchmark::State &state)
{
    Setup &s = setup();
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/todos/").arg(s.port)));
    request.setRawHeader("Authorization", "Bearer " + s.token.toLatin1());
    for (auto _ : state) {
        QNetworkReply *reply = s.network.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QByteArray body = reply->readAll();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            state.SkipWithError("the service refused the request");
        benchmark::DoNotOptimize(body.size());
        reply->deleteLater();
    }
}

void BM_DatabaseRunsTodoQuery(benchmark::State &state)
{
    Setup &s = setup();
    const TaskSelection selection { s.userId, std::nullopt, std::nullopt };
    for (auto _ : state) {
        qint64 rows = 0;
        QSqlQuery tasks = selectTaskRows(*s.db, selection);
        while (tasks.next())
            rows += tasks.value(0).toLongLong();
        QSqlQuery extras = selectTaskExtras(*s.db, selection);
        while (extras.next())
            rows += extras.value(1).toLongLong();
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_ServiceAnswersTodoList)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DatabaseRunsTodoQuery)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The console report, keeping each benchmark's median for the closing ratio.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printRatio() const
    {
        const auto service = m_medians.find("BM_ServiceAnswersTodoList");
        const auto query = m_medians.find("BM_DatabaseRunsTodoQuery");
        if (service == m_medians.end() || query == m_medians.end() || query->second <= 0)
            return;
        std::printf(
            "GET /api/todos/ with %d tasks: median %.1f ms over HTTP, %.1f ms for the query alone, ratio %.2f\n",
            taskCount, service->second, query->second, service->second / query->second);
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
