#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

OpenedFile OpenRegularFile(const std::string& path, bool forWriting) {
  OpenedFile result;
  if (path.empty()) return result;
  // O_NONBLOCK so that a FIFO without a writer (or reader) cannot hold the open; the type
  // is checked on the descriptor, then reads and writes block again. O_NOFOLLOW for
  // writing: a symbolic link planted under the name must not carry the write elsewhere.
  const int flags = forWriting ? O_WRONLY | O_CREAT | O_NOFOLLOW : O_RDONLY;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // ENXIO: a FIFO opened for writing without a reader; ELOOP: a link refused by O_NOFOLLOW.
    const bool special = errno == ENXIO || (errno == ELOOP && (flags & O_NOFOLLOW) != 0);
    result.outcome = special ? OpenOutcome::kNotRegular : OpenOutcome::kCannotOpen;
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    result.outcome = OpenOutcome::kNotRegular;
    return result;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  result.outcome = OpenOutcome::kOpened;
  result.descriptor = fd;
  return result;
}

void CloseDescriptor(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

bool CloseChecked(int descriptor, int* error) {
  if (::close(descriptor) == 0) return true;
  if (error) *error = errno;
  return false;
}

bool SyncToDisk(int descriptor, int* error) {
  if (::fsync(descriptor) == 0) return true;
  if (error) *error = errno;
  return false;
}

namespace {

// Writes everything through `write(data, n, done)`, which writes at most n bytes once the
// first `done` are written, in pieces; false with the error number when a write fails.
template <typename Write>
bool WriteInPieces(const char* data, int64_t size, int* error, Write write) {
  int64_t done = 0;
  while (done < size) {
    const ssize_t n =
        write(data + done, static_cast<size_t>(std::min<int64_t>(size - done, int64_t{1} << 30)), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error) *error = n < 0 ? errno : EIO;
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace

bool WriteAll(int descriptor, const char* data, int64_t size, int* error) {
  return WriteInPieces(data, size, error,
                       [descriptor](const char* p, size_t n, int64_t) { return ::write(descriptor, p, n); });
}

bool WriteAllAt(int descriptor, const char* data, int64_t size, int64_t offset, int* error) {
  return WriteInPieces(data, size, error, [descriptor, offset](const char* p, size_t n, int64_t done) {
    return ::pwrite(descriptor, p, n, static_cast<off_t>(offset + done));
  });
}

PathKind KindOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return PathKind::kMissing;
  if (S_ISREG(st.st_mode)) return PathKind::kRegular;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  if (S_ISLNK(st.st_mode)) return PathKind::kLink;
  if (S_ISSOCK(st.st_mode)) return PathKind::kSocket;
  return PathKind::kOther;
}

FollowedPath StatFollowingLinks(const std::string& path) {
  FollowedPath result;
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
    result.exists = true;
    result.regular = S_ISREG(st.st_mode);
  } else {
    result.error = path.empty() ? ENOENT : errno;
  }
  return result;
}

int CreateNewFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void CopyModeOf(const std::string& target, const std::string& file) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  ::chmod(file.c_str(), st.st_mode & 07777);
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool CanWriteInto(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool CanRun(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

std::string MakePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (st.st_uid != ::geteuid()) return "belongs to another user";
  if ((st.st_mode & 07777) != 0700) {
    char text[32];
    std::snprintf(text, sizeof(text), "has mode %04o, not 0700", static_cast<unsigned>(st.st_mode & 07777));
    return text;
  }
  return std::string();
}

}  // namespace platform
