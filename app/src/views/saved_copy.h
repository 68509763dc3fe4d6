#pragma once

#include <QByteArray>
#include <QString>

// A file name that is safe to create in a folder: only the last path component, characters that
// file systems refuse replaced by "_", and "attachment" for a name that is empty, "." or "..".
QString safeFileName(const QString &name);

// Writes the bytes as a new file in `folder` (created when missing) under the safe form of
// `name`, never replacing a file: a name that is taken becomes "notes (1).txt", "notes (2).txt",
// and so on. Returns the written file's path; throws std::runtime_error with the reason when the
// folder or the file cannot be written.
QString saveCopy(const QString &folder, const QString &name, const QByteArray &bytes);
