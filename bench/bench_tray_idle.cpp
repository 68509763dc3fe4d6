// Kelvory at rest with its window hidden (as in the tray): the demo account with 1,000 more
// tasks, each with a reminder in the coming week, then 60 s of idling. Reports the process's CPU
// time over those 60 s as a share of one core, and every timer that fired more than once in
// the minute (a due reminder excepted: none falls in the window).

#include "await_task.h"
#include "config.h"
#include "demo_service.h"
#include "kelvory_app.h"
#include "platform/keychain_secure_store.h"
#include "providers/todo_provider.h"
#include "services/api_client.h"
#include "services/todo_service.h"
#include "startup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <sys/resource.h>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

constexpr int extraTasks = 1000;
constexpr int idleSeconds = 60;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Adds the tasks through the service, each with one reminder 2 to 170 hours ahead.
bool addTasksWithReminders()
{
    QNetworkAccessManager network;
    KeychainSecureStore store;
    ApiClient api(&network, &store, QString::fromUtf8(AppConfig::apiBase));
    TodoService todos(&api);
    try {
        awaitTask(api.loadTokens());
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < extraTasks; ++i) {
            NewTodo todo;
            todo.title = QStringLiteral("Idle task %1").arg(i + 1);
            todo.reminderTimes = { now.addSecs(2 * 3600 + qint64(i) * 600) };
            awaitTask(todos.createTodo(todo));
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "adding tasks failed: %s\n", error.what());
        return false;
    }
    return true;
}

// The interval the timer runs at, as its event dispatcher has it.
QString interval(QObject *receiver, QEvent *event)
{
    const int id = static_cast<QTimerEvent *>(event)->timerId();
    for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(receiver)) {
        if (timer.timerId == id)
            return QStringLiteral(", every %1 ms").arg(timer.interval);
    }
    return {};
}

// Counts timer events by the object that receives them.
class TimerCounter : public QObject
{
public:
    QHash<QString, int> counts;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            const QObject *owner = receiver->parent();
            const QString name = QString::fromLatin1(receiver->metaObject()->className())
                + (receiver->objectName().isEmpty() ? QString() : u' ' + receiver->objectName())
                + (owner ? QStringLiteral(" in ") + QString::fromLatin1(owner->metaObject()->className()) : QString())
                + QStringLiteral(" #%1").arg(static_cast<QTimerEvent *>(event)->timerId()) + interval(receiver, event);
            ++counts[name];
        }
        return false;
    }
};

int scheduledReminders = -1;
QtMessageHandler defaultHandler = nullptr;

// Reads the reminder pass's own log line for how many reminders it scheduled.
void watchLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static const QRegularExpression scheduled(QStringLiteral("^Reminders scheduled: (\\d+)"));
    if (const auto match = scheduled.match(message); match.hasMatch()) {
        scheduledReminders = match.captured(1).toInt();
        return;
    }
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    prepareApplication();
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kelvory.notifications.debug=true"));
    defaultHandler = qInstallMessageHandler(watchLog);

    DemoService service;
    if (!service.ready() || !addTasksWithReminders()) {
        std::fprintf(stderr, "the demo service did not start\n");
        return 1;
    }
    const auto runtime = startKelvory();
    if (!runtime)
        return 1;
    KelvoryApp *app = KelvoryApp::create(nullptr, nullptr);

    QElapsedTimer waited;
    waited.start();
    while (scheduledReminders < extraTasks && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (scheduledReminders < extraTasks) {
        std::fprintf(stderr, "the reminders were not scheduled (%d)\n", scheduledReminders);
        return 1;
    }
    runtime->window()->hide();
    // Let the hiding and the first publication settle before measuring.
    QTimer::singleShot(2000, &application, &QCoreApplication::quit);
    QApplication::exec();

    TimerCounter counter;
    application.installEventFilter(&counter);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    QTimer::singleShot(idleSeconds * 1000, &application, &QCoreApplication::quit);
    QApplication::exec();
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = double(idle.elapsed()) / 1000.0;
    application.removeEventFilter(&counter);

    std::printf("tasks loaded: %d, reminders scheduled: %d\n", int(app->todos()->loadedCount()), scheduledReminders);
    std::printf(
        "idle %.1f s with the window hidden: CPU %.3f s = %.3f %% of one core\n", wall, cpu, 100.0 * cpu / wall);
    int frequent = 0;
    for (auto it = counter.counts.cbegin(); it != counter.counts.cend(); ++it) {
        if (it.value() > 1) {
            std::printf("timer fired %d times: %s\n", it.value(), qPrintable(it.key()));
            ++frequent;
        }
    }
    // The quit timer above fires once; any other timer firing twice in the minute is listed.
    std::printf("timers firing more than once a minute: %d\n", frequent);
    return 0;
}
