#pragma once
// Writing a file so that a failure never leaves it half-written: the bytes go to a
// temporary file beside the target, which is renamed over it only when complete.
#include <QByteArray>
#include <QString>

namespace storage {

// False when the file could not be written; a previous file at path is then untouched.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace storage
