#pragma once
// Opening files that documents name. A document can name any path: a FIFO (an open for
// reading would wait for a writer for ever), a device that streams without end, a folder.
// These functions open only regular files, and decide that on the open descriptor (never
// by looking at the path first, which could change between the look and the open); the
// open itself never blocks.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace storage {

enum class FileStatus {
  Ok,
  CannotOpen,  // missing, no permission, ...
  NotRegular,  // a FIFO, a device, a folder, a socket
  TooLarge,    // larger than the bound the caller gave
  ReadError,
};

// A short explanation for messages: "not a regular file", "too large", ...
QString FileStatusText(FileStatus status);

// Opens path for reading into `file` (which must be closed) when it is a regular file.
FileStatus OpenRegularFile(const QString& path, QFile& file);

// Reads the whole regular file at path, at most maxBytes (a file that is or grows larger is
// refused). `out` is only written on success.
FileStatus ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& out);

// Creates or truncates the file at path for writing. An existing entry that is not a
// regular file (a FIFO, a device, a symbolic link) is refused and left alone.
FileStatus CreateRegularFile(const QString& path, QFile& file);

}  // namespace storage
