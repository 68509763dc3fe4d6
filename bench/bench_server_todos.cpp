// The service answering GET /api/todos/ for an account with 10,000 tasks, over HTTP on a loopback
// port, against the same two statements run directly on the database, paired in every iteration; the
// median of the paired ratios is printed at the end, with the load average of the machine. The
// service's own part (the answer built as the route builds it, without the HTTP exchange and the
// client's unpacking) is timed beside them.

#include "accounts/accounts.h"
#include "accounts/tokens.h"
#include "attachments/attachment_store.h"
#include "http/http_answers.h"
#include "http/kept_buffer.h"
#include "http/server.h"
#include "storage/database.h"
#include "storage/read_transaction.h"
#include "storage/sqlite_statement.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// GET /api/todos/ over HTTP, the body read whole (and unzipped, as the client does).
void fetchTodoList(Setup &s, benchmark::State &state)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/todos/").arg(s.port)));
    request.setRawHeader("Authorization", "Bearer " + s.token.toLatin1());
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

// The two statements behind the list, run directly on the database, every value read as the list
// reads it: through SQLite's own interface, integers as integers and text as UTF-8 in place.
void runTodoQuery(Setup &s)
{
    TaskSelection selection;
    selection.userId = s.userId;
    qint64 read = 0;
    const auto readAll = [&](const SqliteRow &row, std::initializer_list<int> textColumns, int columns) {
        for (int column = 0; column < columns; ++column) {
            const bool text = std::find(textColumns.begin(), textColumns.end(), column) != textColumns.end();
            read += text ? static_cast<qint64>(row.text(column).size()) : row.integer(column);
        }
    };
    const ListStatement tasks = taskRowsStatement(selection);
    s.db->eachSqliteRow(tasks.sql, tasks.values, [&](const SqliteRow &row) {
        readAll(row, { 1, 2, 4, 5, 7, 8, 14 }, 15);
    });
    const ListStatement extras = taskExtrasStatement(selection);
    s.db->eachSqliteRow(extras.sql, extras.values, [&](const SqliteRow &row) { readAll(row, { 4, 5 }, 7); });
    benchmark::DoNotOptimize(read);
}

// What the route does on its reader thread: in a read transaction, the list written into the
// thread's kept buffer, then its ETag and compression, as for Qt's client (zstd).
void buildTodoAnswer(Setup &s)
{
    TaskSelection selection;
    selection.userId = s.userId;
    const ReadTransaction snapshot(*s.db);
    KeptBuffer text;
    writeTaskList(*s.db, selection, QStringLiteral("http://127.0.0.1"), text.text());
    PollRequest poll;
    poll.encoding = BodyEncoding::Zstd;
    const QHttpServerResponse answer = pollAnswer(poll, std::string_view(text.text()));
    benchmark::DoNotOptimize(answer.data().size());
}

// The same statements read through Qt Sql, which copies every value of a row into a QVariant on
// every step: the figure the list was measured against before it read SQLite's rows itself.
void runTodoQueryThroughQtSql(Setup &s)
{
    TaskSelection selection;
    selection.userId = s.userId;
    qint64 rows = 0;
    const ListStatement tasks = taskRowsStatement(selection);
    s.db->eachRow(tasks.sql, tasks.values, [&](const QSqlQuery &row) { rows += row.value(0).toLongLong(); });
    const ListStatement extras = taskExtrasStatement(selection);
    s.db->eachRow(extras.sql, extras.values, [&](const QSqlQuery &row) { rows += row.value(1).toLongLong(); });
    benchmark::DoNotOptimize(rows);
}

// Wall-clock time, and the processor time of all the process's threads (client and service alike),
// which other programs on a busy machine barely change.
struct Moment
{
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t processor = std::clock();
};

struct Spent
{
    double wallMs = 0;
    double processorMs = 0;

    void add(const Moment &start)
    {
        const Moment end;
        wallMs += std::chrono::duration<double, std::milli>(end.wall - start.wall).count();
        processorMs += 1000.0 * static_cast<double>(end.processor - start.processor) / CLOCKS_PER_SEC;
    }
};

// Each iteration runs the query, the query through Qt Sql, the answer built in place and the HTTP
// request back to back (each first in turn), so a change of load on the machine weighs on every side
// of the ratios alike.
void BM_TodoListAgainstQuery(benchmark::State &state)
{
    Setup &s = setup();
    Spent http;
    Spent query;
    Spent qtQuery;
    Spent answer;
    int first = 0;
    for (auto _ : state) {
        for (int step = 0; step < 4; ++step) {
            const Moment start;
            switch ((first + step) % 4) {
            case 0:
                runTodoQuery(s);
                query.add(start);
                break;
            case 1:
                runTodoQueryThroughQtSql(s);
                qtQuery.add(start);
                break;
            case 2:
                buildTodoAnswer(s);
                answer.add(start);
                break;
            default:
                fetchTodoList(s, state);
                http.add(start);
            }
        }
        first = (first + 1) % 4;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["http_ms"] = http.wallMs / iterations;
    state.counters["query_ms"] = query.wallMs / iterations;
    state.counters["qt_query_ms"] = qtQuery.wallMs / iterations;
    state.counters["answer_ms"] = answer.wallMs / iterations;
    state.counters["ratio"] = query.wallMs > 0 ? http.wallMs / query.wallMs : 0;
    state.counters["cpu_ratio"] = query.processorMs > 0 ? http.processorMs / query.processorMs : 0;
    state.counters["qt_ratio"] = qtQuery.wallMs > 0 ? http.wallMs / qtQuery.wallMs : 0;
    state.counters["answer_ratio"] = query.wallMs > 0 ? answer.wallMs / query.wallMs : 0;
}

BENCHMARK(BM_TodoListAgainstQuery)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The console report, keeping the medians of the paired figures for the closing line.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.aggregate_name != "median")
                continue;
            for (const auto &[name, counter] : run.counters)
                m_medians[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void printRatio() const
    {
        if (m_medians.size() < 8)
            return;
        std::printf("GET /api/todos/ with %d tasks: median %.1f ms over HTTP, %.1f ms for the query alone "
                    "(%.1f ms through Qt Sql); medians of the paired ratios: %.2f wall-clock, %.2f processor "
                    "time (%.2f against the query through Qt Sql)\n",
            taskCount, m_medians.at("http_ms"), m_medians.at("query_ms"), m_medians.at("qt_query_ms"),
            m_medians.at("ratio"), m_medians.at("cpu_ratio"), m_medians.at("qt_ratio"));
        std::printf("the service's part alone (the answer built as the route builds it, without the HTTP exchange "
                    "and the client's unpacking): median %.1f ms, median of the paired ratios %.2f\n",
            m_medians.at("answer_ms"), m_medians.at("answer_ratio"));
        double load = 0;
        if (getloadavg(&load, 1) == 1)
            std::printf("load average over the last minute: %.2f\n", load);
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
