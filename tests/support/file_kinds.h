#pragma once
// Entries of every kind a writer may find under its target's name (a folder, a FIFO, a
// socket, a device node, a symbolic link), for the tests that check that writers replace
// only what they may and leave everything else as it is.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <cstring>

#include "support/file_bytes.h"

namespace test_support {

enum class EntryKind { kMissing, kRegular, kSymlink, kFolder, kFifo, kSocket, kDevice };

inline const char* EntryKindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::kMissing:
      return "missing";
    case EntryKind::kRegular:
      return "regular file";
    case EntryKind::kSymlink:
      return "symbolic link";
    case EntryKind::kFolder:
      return "folder";
    case EntryKind::kFifo:
      return "FIFO";
    case EntryKind::kSocket:
      return "socket";
    case EntryKind::kDevice:
      return "character device";
  }
  return "?";
}

// What a writer must leave as it is.
inline bool IsRefusedKind(EntryKind kind) {
  return kind == EntryKind::kFolder || kind == EntryKind::kFifo || kind == EntryKind::kSocket ||
         kind == EntryKind::kDevice;
}

// The link of kSymlink points to this file, which holds "linked".
inline QString LinkedFile(const QString& path) {
  return path + QStringLiteral(".linked");
}

// Makes an entry of the kind at path: a regular file holds "old"; a link points to
// LinkedFile(path). False when this machine cannot make it: a device node needs root on a
// system that lets root make one (the node is a second /dev/null, harmless if written).
inline bool MakeEntry(EntryKind kind, const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  switch (kind) {
    case EntryKind::kMissing:
      return !QFile::exists(path);
    case EntryKind::kRegular:
      return WriteAll(path, "old");
    case EntryKind::kSymlink:
      return WriteAll(LinkedFile(path), "linked") &&
             ::symlink(QFile::encodeName(LinkedFile(path)).constData(), name.constData()) == 0;
    case EntryKind::kFolder:
      return QDir().mkdir(path);
    case EntryKind::kFifo:
      return ::mkfifo(name.constData(), 0600) == 0;
    case EntryKind::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (size_t(name.size()) >= sizeof address.sun_path) return false;
      std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      if (fd >= 0) ::close(fd);
      return bound;
    }
    case EntryKind::kDevice:
      return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  }
  return false;
}

// The kind of what is at path now, a link not followed.
inline EntryKind KindAt(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return EntryKind::kMissing;
  if (S_ISREG(st.st_mode)) return EntryKind::kRegular;
  if (S_ISLNK(st.st_mode)) return EntryKind::kSymlink;
  if (S_ISDIR(st.st_mode)) return EntryKind::kFolder;
  if (S_ISFIFO(st.st_mode)) return EntryKind::kFifo;
  if (S_ISSOCK(st.st_mode)) return EntryKind::kSocket;
  return EntryKind::kDevice;
}

// The permission bits of the file at path (-1 when there is none).
inline int ModeAt(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace test_support
