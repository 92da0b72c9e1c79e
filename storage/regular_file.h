#pragma once
// The kinds of files the programs read and write, and the modes of the files they write.
//
// Reading: only regular files, decided on the open descriptor (never by looking at the path
// first, which could change between the look and the open); the open itself never blocks.
// A document can name any path: a FIFO (an open for reading would wait for a writer for
// ever), a device that streams without end, a folder.
//
// Writing: a target may be missing, a regular file or a symbolic link (the link itself is
// replaced by the new file; what it points to is left alone). A folder, FIFO, device node
// or socket is refused and left as it is. A new file gets 0666 less the umask, as any
// program's new file does; a file that replaces a regular file keeps that file's mode.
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

// Whether a writer may put a file at path: Ok when nothing is there, or a regular file or a
// symbolic link; NotRegular for a folder, FIFO, device node or socket.
FileStatus CheckOutputTarget(const QString& path);

// The message for a target CheckOutputTarget refuses: "[path] is not a regular file".
QString NotRegularFileMessage(const QString& path);

// Creates the file at path, which must not exist yet (nor be a link), for writing, with the
// mode of a new file (0666 less the umask). The open descriptor, or -1 with errno set.
int CreateNewFile(const QString& path);

// Gives `file` the permission bits of the regular file at `target`, which it is about to
// replace; nothing when target is missing or not a regular file.
void KeepModeOf(const QString& target, const QString& file);

}  // namespace storage
