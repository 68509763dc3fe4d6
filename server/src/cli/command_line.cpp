/*
 * Runs the kelvory-server program. runCommandLine builds the QCoreApplication, takes the command
 * word out of the arguments and passes the rest to serve, addUser, seedDemoAccount or addFeed.
 * Each of these builds its own QCommandLineParser, adds its options and calls parseOptions, which
 * adds --help and the shared database options, parses, and rejects stray arguments. The command
 * then checks its values, opens the database through openDatabase and does its work, returning 0,
 * failed or usageError. serve, and addFeed with --url, end by running the Qt event loop, whose
 * exit code becomes the status.
 */
#include "cli/command_line.h"

#include "accounts/accounts.h"
#include "accounts/users.h"
#include "calendar/calendar_feeds.h"
#include "calendar/calendar_import.h"
#include "calendar/feed_download.h"
#include "calendar/feed_refresher.h"
#include "calendar/feed_settings.h"
#include "cli/database_options.h"
#include "cli/password_input.h"
#include "demo/demo_accounts.h"
#include "demo/demo_seed.h"
#include "http/connection_gate.h"
#include "http/field_errors.h"
#include "http/server.h"
#include "storage/database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QUrl>

#include <cstdio>

namespace kelvory::server {

namespace {

// Exit statuses: failed when the work itself went wrong, usageError when the command line was
// wrong, matching what command_line.h promises.
constexpr int failed = 1;
constexpr int usageError = 2;

// Printed to stdout for help and to stderr when the command is missing or unknown.
const char *const usage = "Usage: kelvory-server <command> [options]\n"
                          "\n"
                          "Commands:\n"
                          "  serve [--listen ADDR:PORT] [--db PATH|URL] [--no-signup] [--attachment-limit MB]\n"
                          "        [--time-zone ZONE] [--public-url URL] [--max-connections-per-address N]\n"
                          "        [--db-password-file F] [--attachments FOLDER]\n"
                          "                    run the service (default 127.0.0.1:8080)\n"
                          "  adduser --email E --username U [--name N] [--db PATH]\n"
                          "                    create an account; the password is read from standard input\n"
                          "  seed-demo [--password P] [--db PATH]\n"
                          "                    create the demo accounts (or reset the demo password) and\n"
                          "                    fill them afresh with example data relative to today\n"
                          "  add-feed --user U --name N [--colour #rrggbb] (--file F.ics | --url URL) [--db PATH]\n"
                          "                    add a calendar feed to an account; a URL feed is fetched\n"
                          "                    again every 30 minutes while the service runs\n"
                          "\n"
                          "--db takes a file or postgresql://USER@HOST[:PORT]/NAME (every command).\n"
                          "Run `kelvory-server <command> --help` for the options of one command.\n";

void printLine(std::FILE *stream, const QString &text)
{
    // Converts to the local 8-bit encoding so the terminal shows non-ASCII names as typed.
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

void printError(const QString &text)
{
    // Every error line carries the program name, e.g. "kelvory-server: no account \"sam\"".
    printLine(stderr, QStringLiteral("kelvory-server: ") + text);
}

// Parses the options that follow the command. Returns false after printing help or an error;
// `status` then holds the exit status.
bool parseOptions(QCommandLineParser &parser, const QStringList &arguments, int &status)
{
    // Parsing happens in this function, so the caller must add its own options before calling it.
    parser.addHelpOption();
    parser.addOptions(databaseOptions());
    // Fails on an unknown option or an option missing its value.
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        status = usageError;
        return false;
    }
    // Help is not an error: it goes to stdout with status 0.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        status = 0;
        return false;
    }
    // No command takes positional arguments, so any left over is a usage error.
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
        status = usageError;
        return false;
    }
    return true;
}

// "scheme://host[:port]" from --public-url: http or https, a host, no path, query or user part.
std::optional<QString> parsePublicUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const bool webScheme = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !webScheme || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery()
        || url.hasFragment() || (url.path() != QLatin1String("/") && !url.path().isEmpty()))
        return std::nullopt;
    // Removing the path drops a lone "/", so the result never ends in a slash.
    return url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded);
}

// Reads "ADDR:PORT", with an IPv6 address in brackets ("[::1]:8080").
bool parseListenAddress(const QString &text, QHostAddress &address, quint16 &port)
{
    // The last colon is used because IPv6 addresses contain colons: "[::1]:8080" splits into
    // "[::1]" and "8080". A position of 0 or below means no colon or an empty host.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool isNumber = false;
    // toUInt fails on an empty or non-numeric port; values above 65535 are refused before the
    // narrowing cast.
    const uint number = text.mid(colon + 1).toUInt(&isNumber);
    if (!isNumber || number > 65535 || !address.setAddress(host))
        return false;
    port = static_cast<quint16>(number);
    return true;
}

// Turns any exception from building the address (mismatched options) or from opening into a
// printed error and nullptr, so callers only check for null. storesFiles is true for commands that
// write attachments.
std::unique_ptr<Database> openDatabase(const QCommandLineParser &parser, bool storesFiles = false)
{
    try {
        return Database::open(databaseAddress(parser, storesFiles));
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
        return nullptr;
    }
}

int serve(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption listenOption(QStringLiteral("listen"),
        QStringLiteral("Address and port to listen on (default 127.0.0.1:8080)."), QStringLiteral("addr:port"),
        QStringLiteral("127.0.0.1:8080"));
    const QCommandLineOption noSignupOption(
        QStringLiteral("no-signup"), QStringLiteral("Do not offer the account creation page."));
    const QCommandLineOption attachmentLimitOption(QStringLiteral("attachment-limit"),
        QStringLiteral("Largest attachment accepted, in megabytes (default 25)."), QStringLiteral("mb"),
        QStringLiteral("25"));
    const QCommandLineOption timeZoneOption(QStringLiteral("time-zone"),
        QStringLiteral("Zone in which due dates are read when tasks complete themselves (default: the system's)."),
        QStringLiteral("zone"));
    const QCommandLineOption publicUrlOption(QStringLiteral("public-url"),
        QStringLiteral("Address people reach the service at, which starts the addresses it hands out "
                       "(default: http:// and the listen address)."),
        QStringLiteral("url"));
    const QCommandLineOption perAddressOption(QStringLiteral("max-connections-per-address"),
        QStringLiteral("Open connections one address may hold, 0 for no limit (default 100); raise it behind a "
                       "proxy on this machine, whose connections all come from one address."),
        QStringLiteral("n"), QStringLiteral("100"));
    parser.addOptions(
        { listenOption, noSignupOption, attachmentLimitOption, timeZoneOption, publicUrlOption, perAddressOption });
    int status = 0;
    if (!parseOptions(parser, arguments, status))
        return status;

    QHostAddress address;
    quint16 port = 0;
    if (!parseListenAddress(parser.value(listenOption), address, port)) {
        printError(QStringLiteral("--listen expects ADDR:PORT, not \"%1\"").arg(parser.value(listenOption)));
        return usageError;
    }
    ServerOptions options;
    options.signupPage = !parser.isSet(noSignupOption);
    bool isNumber = false;
    const qint64 megabytes = parser.value(attachmentLimitOption).toLongLong(&isNumber);
    // Accepts 1 to 102400 megabytes; the product below is taken in qint64, so even 102400 MB
    // (107,374,182,400 bytes) fits.
    if (!isNumber || megabytes < 1 || megabytes > 100 * 1024) {
        printError(QStringLiteral("--attachment-limit expects a number of megabytes from 1 to 102400, not \"%1\"")
                       .arg(parser.value(attachmentLimitOption)));
        return usageError;
    }
    // Example: the default 25 becomes 26,214,400 bytes.
    options.attachmentLimit = megabytes * 1024 * 1024;
    // isNumber is reused; toInt resets it.
    const int perAddress = parser.value(perAddressOption).toInt(&isNumber);
    if (!isNumber || perAddress < 0) {
        printError(QStringLiteral("--max-connections-per-address expects a number from 0 up, not \"%1\"")
                       .arg(parser.value(perAddressOption)));
        return usageError;
    }
    options.connections.maxConnectionsPerAddress = perAddress;
    // The zone is set only when given; otherwise options keep whatever ServerOptions starts with.
    if (parser.isSet(timeZoneOption)) {
        options.timeZone = QTimeZone(parser.value(timeZoneOption).toUtf8());
        if (!options.timeZone.isValid()) {
            printError(QStringLiteral("--time-zone expects a zone such as Europe/Berlin, not \"%1\"")
                           .arg(parser.value(timeZoneOption)));
            return usageError;
        }
    }
    if (parser.isSet(publicUrlOption)) {
        const std::optional<QString> publicUrl = parsePublicUrl(parser.value(publicUrlOption));
        if (!publicUrl) {
            printError(QStringLiteral("--public-url expects an http or https address such as "
                                      "https://todo.example.org, not \"%1\"")
                           .arg(parser.value(publicUrlOption)));
            return usageError;
        }
        options.publicUrl = *publicUrl;
    }
    // Raised before the database is opened and the socket bound, so the connection cap rather than
    // the system limit decides refusals.
    raiseOpenFileLimit();
    // serve stores attachments, so a PostgreSQL database needs --attachments here.
    const std::unique_ptr<Database> db = openDatabase(parser, true);
    if (!db)
        return failed;

    // db is declared before server and refresher, so it is destroyed after them and outlives both
    // of its users.
    Server server(*db, options);
    FeedRefresher refresher(*db, feedRefreshInterval);
    // listen reports the bound port, or 0 on failure; the line printed below shows this returned
    // port.
    const quint16 bound = server.listen(address, port);
    if (bound == 0) {
        printError(QStringLiteral("cannot listen on %1: %2").arg(parser.value(listenOption), server.listenError()));
        return failed;
    }
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(address.toString())
        : address.toString();
    printLine(stdout,
        QStringLiteral("kelvory-server: serving http://%1:%2/ from %3")
            .arg(host)
            .arg(bound)
            .arg(db->address().describe()));
    // Flushed so a process reading stdout through a pipe sees the line before the event loop
    // blocks.
    std::fflush(stdout);
    // The refresher starts only after listening succeeded, so a failed start fetches no feeds.
    refresher.start();
    return QCoreApplication::exec();
}

int addUser(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption emailOption(
        QStringLiteral("email"), QStringLiteral("E-mail address."), QStringLiteral("email"));
    const QCommandLineOption usernameOption(
        QStringLiteral("username"), QStringLiteral("User name."), QStringLiteral("username"));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Full name."), QStringLiteral("name"));
    parser.addOptions({ emailOption, usernameOption, nameOption });
    int status = 0;
    if (!parseOptions(parser, arguments, status))
        return status;
    // --name is optional; when unset its value is an empty string.
    if (!parser.isSet(emailOption) || !parser.isSet(usernameOption)) {
        printError(QStringLiteral("adduser needs --email and --username"));
        return usageError;
    }

    // The password is read before the database is opened, so end of input fails without touching
    // the data.
    const std::optional<QString> password = readPasswordLine();
    if (!password) {
        printError(QStringLiteral("no password on standard input"));
        return failed;
    }
    // No storesFiles: adding an account writes no attachments, so PostgreSQL needs no
    // --attachments here.
    const std::unique_ptr<Database> db = openDatabase(parser);
    if (!db)
        return failed;
    try {
        const qint64 id = createUser(
            *db, parser.value(emailOption), parser.value(usernameOption), parser.value(nameOption), *password);
        printLine(
            stdout, QStringLiteral("Created account %1 (id %2).").arg(parser.value(usernameOption).trimmed()).arg(id));
    } catch (const ValidationError &error) {
        // A ValidationError can hold several problems; each is printed on its own line.
        for (const QString &line : error.errors().lines())
            printError(line);
        return failed;
    }
    return 0;
}

int seedDemoAccount(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption passwordOption(QStringLiteral("password"),
        QStringLiteral("Password of the demo account (default %1).").arg(QString::fromLatin1(defaultDemoPassword)),
        QStringLiteral("password"));
    parser.addOption(passwordOption);
    int status = 0;
    if (!parseOptions(parser, arguments, status))
        return status;
    // Seeding stores files, so PostgreSQL needs --attachments, as for serve.
    const std::unique_ptr<Database> db = openDatabase(parser, true);
    if (!db)
        return failed;

    const bool ownPassword = parser.isSet(passwordOption);
    try {
        seedDemo(*db, ownPassword ? parser.value(passwordOption) : QString::fromLatin1(defaultDemoPassword));
    } catch (const ValidationError &error) {
        for (const QString &line : error.errors().lines())
            printError(line);
        return failed;
    } catch (const DemoAccountConflict &error) {
        printError(QString::fromUtf8(error.what()));
        return failed;
    }
    // Only the published default is shown; a password chosen with --password is not echoed.
    printLine(stdout, QStringLiteral("Login: %1").arg(QString::fromLatin1(demoEmail)));
    printLine(stdout,
        ownPassword ? QStringLiteral("Password: the one given with --password")
                    : QStringLiteral("Password: %1").arg(QString::fromLatin1(defaultDemoPassword)));
    return 0;
}

std::optional<QString> optionalValue(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    // Keeps "not given" apart from "given empty", which checkedFeedSettings receives as nothing
    // versus an empty string.
    return parser.isSet(option) ? std::optional<QString>(parser.value(option)) : std::nullopt;
}

// Stores a new feed from iCalendar text; `source` names where the text came from in a refusal.
int storeFeed(const Database &db, const UserRecord &user, const FeedSettings &settings, const QByteArray &ics,
    const QString &source)
{
    try {
        const AddedFeed added = addCalendarFeed(db, user.id, settings, ics);
        printLine(stdout,
            QStringLiteral("Added calendar feed \"%1\" (id %2) with %3 events for %4.")
                .arg(settings.name)
                .arg(added.id)
                .arg(added.eventCount)
                .arg(user.username));
        return 0;
    } catch (const CalendarFormatError &) {
        printError(QStringLiteral("%1 is not an iCalendar file").arg(source));
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
    }
    return failed;
}

int addFeed(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption userOption(
        QStringLiteral("user"), QStringLiteral("User name or e-mail address of the account."), QStringLiteral("user"));
    const QCommandLineOption nameOption(
        QStringLiteral("name"), QStringLiteral("Name of the feed."), QStringLiteral("name"));
    const QCommandLineOption colourOption(
        QStringLiteral("colour"), QStringLiteral("Colour of its events, as #rrggbb."), QStringLiteral("colour"));
    const QCommandLineOption fileOption(
        QStringLiteral("file"), QStringLiteral("iCalendar file, imported once."), QStringLiteral("path"));
    const QCommandLineOption urlOption(QStringLiteral("url"),
        QStringLiteral("http or https address of the calendar, fetched again while the service runs."),
        QStringLiteral("url"));
    parser.addOptions({ userOption, nameOption, colourOption, fileOption, urlOption });
    int status = 0;
    if (!parseOptions(parser, arguments, status))
        return status;
    // isSet(file) == isSet(url) holds when both or neither are given, so exactly one source is
    // required.
    if (!parser.isSet(userOption) || !parser.isSet(nameOption) || parser.isSet(fileOption) == parser.isSet(urlOption)) {
        printError(QStringLiteral("add-feed needs --user, --name and one of --file and --url"));
        return usageError;
    }

    FeedSettings settings;
    try {
        // Settings are checked before the database is opened, so a bad name or colour fails
        // without touching any data.
        settings = checkedFeedSettings(
            parser.value(nameOption), optionalValue(parser, colourOption), optionalValue(parser, urlOption));
    } catch (const ValidationError &error) {
        for (const QString &line : error.errors().lines())
            printError(line);
        return failed;
    }
    const std::unique_ptr<Database> db = openDatabase(parser);
    if (!db)
        return failed;
    // The --user value is matched as a user name or an e-mail address.
    const std::optional<UserRecord> user = findUserByLogin(*db, parser.value(userOption));
    if (!user) {
        printError(QStringLiteral("no account \"%1\"").arg(parser.value(userOption)));
        return failed;
    }

    if (parser.isSet(fileOption)) {
        QFile file(parser.value(fileOption));
        if (!file.open(QIODevice::ReadOnly)) {
            printError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
            return failed;
        }
        // A file is read whole and stored at once, without the event loop.
        return storeFeed(*db, *user, settings, file.readAll(), file.fileName());
    }
    // The address is not printed: it may carry the calendar's private key.
    QNetworkAccessManager network;
    // The download is asynchronous: the callback ends the event loop with storeFeed's status.
    // Capturing by reference is valid because exec below runs inside this function.
    downloadFeed(network, *settings.url, [&](const FeedDownloadResult &result) {
        if (!result.body) {
            printError(QStringLiteral("cannot fetch the calendar: %1").arg(result.error));
            QCoreApplication::exit(failed);
            return;
        }
        QCoreApplication::exit(storeFeed(*db, *user, settings, *result.body, QStringLiteral("the calendar at --url")));
    });
    return QCoreApplication::exec();
}

} // namespace

int runCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvory-server"));
    QStringList arguments = QCoreApplication::arguments();
    // Without a command word, the usage goes to stderr with status 2.
    if (arguments.size() < 2) {
        std::fputs(usage, stderr);
        return usageError;
    }
    // Only the command word is removed; arguments[0] stays the program name, which
    // QCommandLineParser skips.
    const QString command = arguments.takeAt(1);
    // Exceptions escaping a command become status 1 with their message.
    try {
        if (command == QLatin1String("serve"))
            return serve(arguments);
        if (command == QLatin1String("adduser"))
            return addUser(arguments);
        if (command == QLatin1String("seed-demo"))
            return seedDemoAccount(arguments);
        if (command == QLatin1String("add-feed"))
            return addFeed(arguments);
    } catch (const std::exception &error) {
        printError(QString::fromUtf8(error.what()));
        return failed;
    }
    // Help words are checked only after no command matched; the commands handle their own --help.
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    printError(QStringLiteral("unknown command \"%1\"").arg(command));
    std::fputs(usage, stderr);
    return usageError;
}

} // namespace kelvory::server
