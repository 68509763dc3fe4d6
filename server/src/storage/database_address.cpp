/*
 * Turns a --db argument into a DatabaseAddress and back into text. sqliteFile() and postgresql()
 * build addresses, isPostgresqlUrl() chooses between them by prefix, and describe() and
 * attachmentsPath() read a finished address. postgresql() rejects every malformed address through
 * refuse(), so an address it returns always has a user, a host and a database name of one path
 * segment.
 */
#include "storage/database_address.h"

#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace kelvory::server {

namespace {

[[noreturn]] void refuse(const QString &why)
{
    // Every refusal puts the expected form in front of the reason, so the message shows what to
    // type.
    throw std::invalid_argument(
        QStringLiteral("--db expects postgresql://USER@HOST[:PORT]/NAME: %1").arg(why).toStdString());
}

} // namespace

DatabaseAddress DatabaseAddress::sqliteFile(const QString &path)
{
    DatabaseAddress address;
    address.path = path;
    return address;
}

bool DatabaseAddress::isPostgresqlUrl(const QString &text)
{
    // Only the scheme prefix is checked; any other text is taken as a SQLite file name.
    return text.startsWith(QLatin1String("postgresql:")) || text.startsWith(QLatin1String("postgres:"));
}

DatabaseAddress DatabaseAddress::postgresql(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        refuse(QStringLiteral("not a valid address"));
    // A password on the command line is visible to every user of the machine in the process list.
    if (!url.password().isEmpty())
        refuse(QStringLiteral("give the password in a file (--db-password-file), PGPASSWORD or ~/.pgpass, "
                              "never in the address"));
    if (url.hasFragment())
        refuse(QStringLiteral("no fragment is allowed"));
    DatabaseAddress address;
    address.engine = Engine::Postgresql;
    address.user = url.userName();
    address.host = url.host();
    // 5432 is used when the address names no port.
    address.port = url.port(5432);
    // The leading slash of the path is dropped, so "/tasks" gives "tasks"; an empty path gives an
    // empty name, which is refused below.
    address.name = url.path().mid(1);
    const QUrlQuery query(url);
    // Only "host" is accepted as a query setting, and it overrides the host part, so
    // "?host=/run/postgresql" names a socket folder; when it repeats, the last one wins.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key != QLatin1String("host"))
            refuse(QStringLiteral("unknown setting \"%1\"").arg(key));
        address.host = value;
    }
    if (address.user.isEmpty() || address.host.isEmpty() || address.name.isEmpty() || address.name.contains('/'))
        refuse(QStringLiteral("a user, a host and a database name are needed"));
    return address;
}

QString DatabaseAddress::describe() const
{
    if (engine == Engine::Sqlite)
        return path;
    // A host that starts with '/' is a socket folder, so it is shown as a query setting instead of
    // as host:port.
    if (host.startsWith(QLatin1Char('/')))
        return QStringLiteral("postgresql://%1@/%2?host=%3").arg(user, name, host);
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(name);
}

QString DatabaseAddress::attachmentsPath() const
{
    // A folder that was set always wins; on PostgreSQL an empty one is returned as it is, since
    // there is no file to sit beside.
    if (!attachmentsFolder.isEmpty() || engine == Engine::Postgresql)
        return attachmentsFolder;
    return path + QStringLiteral("-attachments");
}

} // namespace kelvory::server
