#pragma once
// Writing a file so that a failure never leaves it half-written: the bytes go to a
// temporary file beside the target, which is renamed over it only when complete.
#include <QByteArray>
#include <QString>

namespace storage {

// False when the file could not be written; a previous file at path is then untouched
// and *error (when given) holds the system's reason ("Permission denied", "No space
// left on device", ...).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes all bytes to an open file descriptor. Qt reports a write cut short by the
// system as an unknown error; this says what the system said.
bool WriteAllBytes(int descriptor, const QByteArray& bytes, QString* error = nullptr);

}  // namespace storage
