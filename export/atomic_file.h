#pragma once
// Writing output files so that a failure never leaves a half-written file: the bytes go
// to a temporary file beside the target, which is renamed over it only when complete.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "storage/atomic_file.h"

namespace exports {

// False when the file could not be written; a previous file at path is then untouched.
using storage::WriteFileAtomically;

// Several files written together: every one is first written completely to its own
// temporary file, and only when all of them succeeded are they renamed into place.
// On failure no target file has been touched, and *error (when given) names the file
// and the system's reason.
bool WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files, QString* error = nullptr);

}  // namespace exports
