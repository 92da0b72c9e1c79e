#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

SharedLockFile::SharedLockFile(const std::string& path) {
  m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_fd < 0) return;
  int r;
  do {
    r = ::flock(m_fd, LOCK_SH);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

SharedLockFile::~SharedLockFile() {
  if (m_fd >= 0) ::close(m_fd);
}

bool SharedLockFile::TryAlone() {
  if (m_fd < 0) return false;
  return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace platform
