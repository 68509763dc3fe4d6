/*
 * Keeps attachment files in the folder that the database address names, each under 32 random hex
 * characters. An upload can go straight to its final name (storeAttachmentFile) or take two steps.
 * In the two-step path, stageAttachmentFile writes the bytes, fsynced, under the name plus
 * ".part"; publishAttachmentFile then renames the file once its row is committed, or
 * discardStagedAttachmentFile drops it. settleAttachmentFiles reconciles the folder with the
 * attachments table after a crash, using hasRow to decide each file's fate. Every path goes
 * through folderPath, which throws when no folder is configured.
 */
#include "attachments/attachment_files.h"

#include "accounts/sodium_ready.h"
#include "storage/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <array>
#include <stdexcept>
#include <unistd.h>

namespace kelvory::server {

namespace {

// Marks a staged file; publishing removes it by renaming to the bare stored name.
const QString stagedSuffix = QStringLiteral(".part");
// A staged file this old belongs to no upload still running.
constexpr qint64 abandonedAfterSecs = 10 * 60;

QString folderPath(const Database &db)
{
    // An empty setting throws, so every function that builds a path fails before it touches the
    // disk.
    const QString folder = db.address().attachmentsPath();
    if (folder.isEmpty())
        throw std::runtime_error("no attachments folder is set (--attachments)");
    return folder;
}

QString randomName()
{
    ensureSodiumReady();
    std::array<unsigned char, 16> random {};
    randombytes_buf(random.data(), random.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(random.data()), static_cast<qsizetype>(random.size())).toHex());
}

// Writes a new file at `path` and flushes it to the disk.
void writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // fsync after flush moves the bytes from the system cache to the disk, so a file whose row
    // commits survives a crash; any failed step removes the partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(bytes) != bytes.size()
        || !file.flush() || ::fsync(file.handle()) != 0) {
        file.remove();
        throw std::runtime_error("cannot write an attachment file");
    }
}

bool hasRow(const Database &db, const QString &storedName)
{
    return db.run(QStringLiteral("SELECT 1 FROM attachments WHERE stored_name = ?"), { storedName }).next();
}

} // namespace

QString storeAttachmentFile(const Database &db, const QByteArray &bytes)
{
    if (!QDir().mkpath(folderPath(db)))
        throw std::runtime_error("cannot create the attachments folder");
    const QString name = randomName();
    writeNewFile(attachmentFilePath(db, name), bytes);
    return name;
}

QString stageAttachmentFile(const Database &db, const QByteArray &bytes)
{
    if (!QDir().mkpath(folderPath(db)))
        throw std::runtime_error("cannot create the attachments folder");
    const QString name = randomName();
    writeNewFile(attachmentFilePath(db, name) + stagedSuffix, bytes);
    return name;
}

void publishAttachmentFile(const Database &db, const QString &storedName)
{
    const QString path = attachmentFilePath(db, storedName);
    // Settling after another server's crash may have published it already.
    if (!QFile::rename(path + stagedSuffix, path) && !QFile::exists(path))
        throw std::runtime_error("cannot publish an attachment file");
}

void discardStagedAttachmentFile(const Database &db, const QString &storedName)
{
    QFile::remove(attachmentFilePath(db, storedName) + stagedSuffix);
}

void settleAttachmentFiles(const Database &db)
{
    const QDir folder(folderPath(db));
    if (!folder.exists())
        return;
    // The cutoff is ten minutes before now; a staged file newer than that may belong to an upload
    // whose transaction has not finished.
    const QDateTime abandoned = QDateTime::currentDateTimeUtc().addSecs(-abandonedAfterSecs);
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
        const bool staged = file.fileName().endsWith(stagedSuffix);
        // chopped drops the five characters of ".part" so that the row lookup uses the bare stored
        // name.
        const QString storedName = staged ? file.fileName().chopped(stagedSuffix.size()) : file.fileName();
        // Four cases: a staged file with a row is published; a final file with a row is kept; a
        // final file without a row is removed; a staged file without a row is removed only when it
        // was last modified before the cutoff (12 minutes old goes, 3 minutes old stays).
        if (hasRow(db, storedName)) {
            if (staged)
                QFile::rename(file.filePath(), attachmentFilePath(db, storedName));
        } else if (!staged || file.lastModified().toUTC() < abandoned) {
            QFile::remove(file.filePath());
        }
    }
}

QString attachmentFilePath(const Database &db, const QString &storedName)
{
    return folderPath(db) + QLatin1Char('/') + storedName;
}

void removeAttachmentFiles(const Database &db, const QStringList &storedNames)
{
    // The result of each removal is ignored, so one missing file does not stop the rest.
    for (const QString &name : storedNames)
        QFile::remove(attachmentFilePath(db, name));
}

} // namespace kelvory::server
