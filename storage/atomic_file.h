#pragma once
// Writing a file so that a failure never leaves it half-written: the bytes go to a
// temporary file beside the target, which is renamed over it only when complete.
//
// Only what CheckOutputTarget accepts is replaced (nothing, a regular file, a symbolic
// link, which the file then replaces); a folder, FIFO, device node or socket under the name
// is refused and left as it is. The new file has the mode of a new file (0666 less the
// umask), or the mode of the regular file it replaces.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace storage {

// False when the file could not be written; a previous file at path is then untouched
// and *error (when given) holds the system's reason ("Permission denied", "No space
// left on device", "not a regular file", ...).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Several files written together: every one is first written completely to its own
// temporary file, and only when all of them succeeded are they renamed into place.
// On failure no target file has been touched, and *error (when given) names the file
// and the system's reason.
bool WriteFilesAtomically(const std::vector<std::pair<QString, QByteArray>>& files, QString* error = nullptr);

// Renames the complete file `written` (in the target's folder) over target, with the mode
// target has. On failure `written` is removed, target is untouched and *error (when
// given) holds the reason.
bool ReplaceFile(const QString& written, const QString& target, QString* error = nullptr);

// A new temporary file beside target, open for writing (its descriptor in *descriptor),
// that ReplaceFile puts in the target's place once complete: its name, or empty with
// *error. A target that is not a regular file is refused, as WriteFileAtomically refuses it.
QString CreateTemporaryBeside(const QString& target, int* descriptor, QString* error);

// Writes all bytes to an open file descriptor. Qt reports a write cut short by the
// system as an unknown error; this says what the system said.
bool WriteAllBytes(int descriptor, const QByteArray& bytes, QString* error = nullptr);

}  // namespace storage
