#include "views/saved_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Longest name most file systems take, in bytes of UTF-8; room is left for " (999)".
constexpr qsizetype longestName = 240;

bool refused(QChar c)
{
    return c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"'
        || c == u'<' || c == u'>' || c == u'|' || c.unicode() == 0x7F;
}

// The name with " (n)" before its last extension: "notes.txt" → "notes (2).txt". A name that
// starts with its only dot (".profile") has no extension.
QString numbered(const QString &name, int number)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString tag = QStringLiteral(" (%1)").arg(number);
    if (dot <= 0)
        return name + tag;
    return name.left(dot) + tag + name.mid(dot);
}

} // namespace

QString safeFileName(const QString &name)
{
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString safe = name.mid(cut + 1);
    for (QChar &c : safe) {
        if (refused(c))
            c = u'_';
    }
    safe = safe.trimmed();
    while (safe.toUtf8().size() > longestName)
        safe.chop(safe.size() >= 2 && safe.at(safe.size() - 1).isLowSurrogate() ? 2 : 1);
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("attachment");
    return safe;
}

QString saveCopy(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error(QStringLiteral("Could not open the folder %1.").arg(folder).toStdString());
    const QString base = safeFileName(name);
    for (int number = 0; number < 1000; ++number) {
        const QString path = dir.filePath(number == 0 ? base : numbered(base, number));
        QFile file(path);
        // NewOnly never opens an existing file or a link in its place.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists() || QFileInfo(path).isSymLink())
                continue;
            throw std::runtime_error(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()).toStdString());
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString reason = file.errorString();
            file.remove();
            throw std::runtime_error(QStringLiteral("Could not write %1: %2").arg(path, reason).toStdString());
        }
        return path;
    }
    throw std::runtime_error(QStringLiteral("Could not write %1: too many copies with that name.").arg(base).toStdString());
}
