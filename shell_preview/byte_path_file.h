#pragma once
// Files named by the bytes of a command line, as the system gives them: a name that is
// not UTF-8 (old archives, mounted Windows disks) names its file, where Qt's decoding
// would name another one.
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace shellpreview {

// The bytes of the regular file at path, when it holds at most maxBytes; nothing for a
// missing file, a FIFO, a device or a folder (never waiting on one).
std::optional<QByteArray> ReadRegularFileAt(const char* path, int64_t maxBytes);

// Writes bytes to a temporary file beside path and renames it over path once complete,
// so a failed write leaves a previous file as it was. The new file honours the umask.
bool WriteFileAt(const char* path, const QByteArray& bytes);

}  // namespace shellpreview
