#include "storage/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/file_name_bytes.h"

namespace storage {
namespace {

// Opens with O_NONBLOCK so that a FIFO without a writer (or reader) cannot hold the open,
// checks the descriptor's type, then switches back to blocking reads for the regular file.
FileStatus OpenChecked(const QString& path, int flags, QFile& file, QIODevice::OpenMode mode) {
  if (path.isEmpty()) return FileStatus::CannotOpen;
  const QByteArray name = EncodeFileName(path);
  int fd;
  do {
    fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // ENXIO: a FIFO opened for writing without a reader; ELOOP: a link refused by O_NOFOLLOW.
    const bool special = errno == ENXIO || (errno == ELOOP && (flags & O_NOFOLLOW) != 0);
    return special ? FileStatus::NotRegular : FileStatus::CannotOpen;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return FileStatus::CannotOpen;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileStatus::NotRegular;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return FileStatus::CannotOpen;
  }
  return FileStatus::Ok;
}

}  // namespace

QString FileStatusText(FileStatus status) {
  switch (status) {
    case FileStatus::Ok:
      return QString();
    case FileStatus::CannotOpen:
      return QStringLiteral("cannot be opened");
    case FileStatus::NotRegular:
      return QStringLiteral("not a regular file");
    case FileStatus::TooLarge:
      return QStringLiteral("too large");
    case FileStatus::ReadError:
      return QStringLiteral("read error");
  }
  return QString();
}

FileStatus OpenRegularFile(const QString& path, QFile& file) {
  return OpenChecked(path, O_RDONLY, file, QIODevice::ReadOnly);
}

FileStatus ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& out) {
  QFile file;
  const FileStatus status = OpenRegularFile(path, file);
  if (status != FileStatus::Ok) return status;
  if (file.size() > maxBytes) return FileStatus::TooLarge;
  // Read one byte more than allowed, so a file that grows meanwhile is noticed.
  QByteArray bytes;
  try {
    bytes = file.read(std::min(file.size(), maxBytes) + 1);
  } catch (const std::bad_alloc&) {
    return FileStatus::TooLarge;
  }
  if (file.error() != QFileDevice::NoError) return FileStatus::ReadError;
  if (bytes.size() > maxBytes) return FileStatus::TooLarge;
  out = std::move(bytes);
  return FileStatus::Ok;
}

FileStatus CreateRegularFile(const QString& path, QFile& file) {
  // O_NOFOLLOW: a symbolic link planted under the name must not carry the write elsewhere.
  const FileStatus status = OpenChecked(path, O_WRONLY | O_CREAT | O_NOFOLLOW, file, QIODevice::WriteOnly);
  if (status == FileStatus::Ok && !file.resize(0)) {
    file.close();
    return FileStatus::CannotOpen;
  }
  return status;
}

FileStatus CheckOutputTarget(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::lstat(EncodeFileName(path).constData(), &st) != 0) return FileStatus::Ok;
  return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? FileStatus::Ok : FileStatus::NotRegular;
}

QString NotRegularFileMessage(const QString& path) {
  return QStringLiteral("%1 is not a regular file").arg(path);
}

int CreateNewFile(const QString& path) {
  int fd;
  do {
    // 0666: the umask (and a default ACL of the folder) decides, as for any new file.
    fd = ::open(EncodeFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void KeepModeOf(const QString& target, const QString& file) {
  struct stat st {};
  if (::lstat(EncodeFileName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  ::chmod(EncodeFileName(file).constData(), st.st_mode & 07777);
}

}  // namespace storage
