/*
 * Stores attachment bytes as files in a folder named after the database path plus "-attachments".
 * Each file is named with 32 hex characters from 16 random bytes. storeAttachmentFile creates the
 * folder when needed and writes a new owner-only file, removing a partly written file before it
 * throws. Storing and removal both build paths through attachmentFilePath, so they agree on
 * location.
 */
#include "attachment_files.h"

#include "database.h"
#include "sodium_ready.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kelvory::server {

namespace {

QString folderPath(const Database &db)
{
    return db.path() + QStringLiteral("-attachments");
}

QString randomName()
{
    ensureSodiumReady();
    std::array<unsigned char, 16> random {};
    randombytes_buf(random.data(), random.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(random.data()), static_cast<qsizetype>(random.size())).toHex());
}

} // namespace

QString storeAttachmentFile(const Database &db, const QByteArray &bytes)
{
    if (!QDir().mkpath(folderPath(db)))
        throw std::runtime_error("cannot create the attachments folder");
    const QString name = randomName();
    QFile file(attachmentFilePath(db, name));
    // NewOnly makes open fail rather than overwrite when a file of that name already exists.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        file.remove();
        throw std::runtime_error("cannot write an attachment file");
    }
    return name;
}

QString attachmentFilePath(const Database &db, const QString &storedName)
{
    return folderPath(db) + QLatin1Char('/') + storedName;
}

void removeAttachmentFiles(const Database &db, const QStringList &storedNames)
{
    // QFile::remove's result is ignored, so a missing file does not stop the loop.
    for (const QString &name : storedNames)
        QFile::remove(attachmentFilePath(db, name));
}

} // namespace kelvory::server
