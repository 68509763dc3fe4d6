#include "cli/database_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace kelvory::server {

namespace {

// One name serves both when the option is defined and when it is read.
const QString dbName = QStringLiteral("db");
const QString passwordFileName = QStringLiteral("db-password-file");
const QString attachmentsName = QStringLiteral("attachments");

// Creates `folder` when missing, readable by the owner only.
void makeOwnFolder(const QString &folder)
{
    // Permissions are set only when this call created the folder; an existing folder keeps its
    // own. Parent folders made by mkpath keep the default permissions.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

QList<QCommandLineOption> databaseOptions()
{
    return {
        QCommandLineOption(dbName,
            QStringLiteral("Database: a file (created if missing) or postgresql://USER@HOST[:PORT]/NAME."),
            QStringLiteral("path-or-url")),
        QCommandLineOption(passwordFileName,
            QStringLiteral("File holding the PostgreSQL password (otherwise PGPASSWORD or ~/.pgpass)."),
            QStringLiteral("path")),
        QCommandLineOption(attachmentsName,
            QStringLiteral("Folder of attachment files, shared by every instance (default: beside the database "
                           "file; needed with PostgreSQL)."),
            QStringLiteral("folder")),
    };
}

DatabaseAddress databaseAddress(const QCommandLineParser &parser, bool storesFiles)
{
    const QString db = parser.value(dbName);
    DatabaseAddress address;
    if (DatabaseAddress::isPostgresqlUrl(db)) {
        address = DatabaseAddress::postgresql(db);
        address.passwordFile = parser.value(passwordFileName);
        // Commands that store files cannot keep attachments beside a PostgreSQL database, so they
        // need a folder.
        if (storesFiles && !parser.isSet(attachmentsName))
            throw std::invalid_argument("a PostgreSQL database needs --attachments FOLDER");
    } else {
        if (parser.isSet(passwordFileName))
            throw std::invalid_argument("--db-password-file is for a PostgreSQL database");
        // Example: without --db, the file is kelvory-server/kelvory.sqlite under the generic data
        // location.
        const QString path = !db.isEmpty() ? db
                                           : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QStringLiteral("/kelvory-server/kelvory.sqlite");
        makeOwnFolder(QFileInfo(path).absolutePath());
        address = DatabaseAddress::sqliteFile(path);
    }
    if (parser.isSet(attachmentsName)) {
        // A relative folder is resolved against the current directory.
        address.attachmentsFolder = QDir(parser.value(attachmentsName)).absolutePath();
        makeOwnFolder(address.attachmentsFolder);
    }
    return address;
}

} // namespace kelvory::server
