#pragma once
// Writing a file so that a failure never leaves it half-written: the bytes go to a
// temporary file beside the target, which is renamed over it only when complete.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace storage {

// False when the file could not be written; a previous file at path is then untouched
// and *error (when given) holds the system's reason ("Permission denied", "No space
// left on device", ...).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Several files written together: every one is first written completely to its own
// temporary file, and only when all of them succeeded are they renamed into place.
// On failure no target file has been touched, and *error (when given) names the file
// and the system's reason.
bool WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files, QString* error = nullptr);

// Writes all bytes to an open file descriptor. Qt reports a write cut short by the
// system as an unknown error; this says what the system said.
bool WriteAllBytes(int descriptor, const QByteArray& bytes, QString* error = nullptr);

}  // namespace storage
