// kelvory-load: the mixed load of many clients polling and changing their tasks, against one or
// more kelvory-server instances on this machine.
//   kelvory-load seed --db PATH|URL [--accounts 50] [--tasks 500]
//   kelvory-load run --target 127.0.0.1:PORT [--target ...] [--connections 32] [--seconds 20]
//                    [--writes 20] [--accounts 50] [--watch PID ...]

#include "load_accounts.h"
#include "mixed_load.h"
#include "storage/database.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace kelvory;

namespace {

// Writes one line to standard error, prefixed with the tool's name, in the local 8-bit encoding.
void printError(const QString &text)
{
    std::fprintf(stderr, "kelvory-load: %s\n", text.toLocal8Bit().constData());
}

int number(const QCommandLineParser &parser, const QString &option)
{
    // The option's default applies when the option was not given. Text such as "abc" or "-5"
    // throws, and main turns that into exit status 1.
    bool isNumber = false;
    const int value = parser.value(option).toInt(&isNumber);
    if (!isNumber || value < 0)
        throw std::invalid_argument(QStringLiteral("--%1 expects a number").arg(option).toStdString());
    return value;
}

int seed(QCommandLineParser &parser, const QStringList &arguments)
{
    // "db" has no default, so a missing --db yields an empty value that is passed on as a SQLite
    // path.
    parser.addOptions({ { QStringLiteral("db"), QStringLiteral("Database file or postgresql:// address."),
                            QStringLiteral("path-or-url") },
        { QStringLiteral("accounts"), QStringLiteral("Accounts."), QStringLiteral("n"), QStringLiteral("50") },
        { QStringLiteral("tasks"), QStringLiteral("Tasks per account."), QStringLiteral("n"),
            QStringLiteral("500") } });
    parser.process(arguments);
    const QString db = parser.value(QStringLiteral("db"));
    // A value that isPostgresqlUrl accepts opens a PostgreSQL database; anything else is taken as
    // a SQLite file path.
    const auto address = server::DatabaseAddress::isPostgresqlUrl(db) ? server::DatabaseAddress::postgresql(db)
                                                                      : server::DatabaseAddress::sqliteFile(db);
    const auto database = server::Database::open(address);
    load::seedLoadAccounts(
        *database, number(parser, QStringLiteral("accounts")), number(parser, QStringLiteral("tasks")));
    return 0;
}

int run(QCommandLineParser &parser, const QStringList &arguments)
{
    parser.addOptions({ { QStringLiteral("target"), QStringLiteral("An instance, 127.0.0.1:PORT; repeat for more."),
                            QStringLiteral("addr:port") },
        { QStringLiteral("connections"), QStringLiteral("Connections."), QStringLiteral("n"), QStringLiteral("32") },
        { QStringLiteral("seconds"), QStringLiteral("Duration."), QStringLiteral("s"), QStringLiteral("20") },
        { QStringLiteral("writes"), QStringLiteral("Percent of writes."), QStringLiteral("percent"),
            QStringLiteral("20") },
        { QStringLiteral("accounts"), QStringLiteral("Accounts."), QStringLiteral("n"), QStringLiteral("50") },
        { QStringLiteral("watch"), QStringLiteral("A process whose processor time to report; repeat for more."),
            QStringLiteral("pid") } });
    parser.process(arguments);
    load::LoadSettings settings;
    for (const QString &pid : parser.values(QStringLiteral("watch")))
        settings.watched.append(pid.toLongLong());
    for (const QString &target : parser.values(QStringLiteral("target"))) {
        const qsizetype colon = target.lastIndexOf(QLatin1Char(':'));
        const QHostAddress address(target.left(colon).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
        const quint16 port = target.mid(colon + 1).toUShort();
        // Load goes to this machine only.
        if (colon <= 0 || port == 0 || !address.isLoopback())
            throw std::invalid_argument("--target expects a loopback address and a port, such as 127.0.0.1:8080");
        settings.targets.append({ address, port });
    }
    if (settings.targets.isEmpty())
        throw std::invalid_argument("run needs at least one --target");
    // Values are clamped rather than refused: at least one connection and one account, and at most
    // 100 percent writes. Zero seconds is kept as given.
    settings.connections = std::max(1, number(parser, QStringLiteral("connections")));
    settings.duration = std::chrono::seconds(number(parser, QStringLiteral("seconds")));
    settings.writePercent = std::min(100, number(parser, QStringLiteral("writes")));
    settings.accounts = std::max(1, number(parser, QStringLiteral("accounts")));

    load::MixedLoad mixed(settings);
    int status = 0;
    // Either signal ends the event loop. status is captured by reference, set before exit, and
    // read after exec returns, so the failed handler's 1 becomes the exit code.
    QObject::connect(&mixed, &load::MixedLoad::finished, [](const QString &report) {
        std::fputs(report.toLocal8Bit().constData(), stdout);
        QCoreApplication::exit(0);
    });
    QObject::connect(&mixed, &load::MixedLoad::failed, [&status](const QString &why) {
        printError(why);
        status = 1;
        QCoreApplication::exit(1);
    });
    mixed.start();
    QCoreApplication::exec();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // With no subcommand, value(1) is an empty string that matches neither command, so the usage
    // line is printed with status 2.
    const QString command = arguments.value(1);
    // The subcommand is taken out so the parser sees only the program name and the options.
    arguments.removeAt(1);
    QCommandLineParser parser;
    parser.addHelpOption();
    // Any std::exception from the option checks or from the chosen command is reported and ends
    // with status 1.
    try {
        if (command == QLatin1String("seed"))
            return seed(parser, arguments);
        if (command == QLatin1String("run"))
            return run(parser, arguments);
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
        return 1;
    }
    printError(QStringLiteral("usage: kelvory-load seed|run [options]; kelvory-load seed --help for the options"));
    return 2;
}
