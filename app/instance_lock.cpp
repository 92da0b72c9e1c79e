#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace app {

QString InstanceLockPath(const QString& settingsFolder) {
  return settingsFolder + QStringLiteral("/Pivarel.lock");
}

InstanceLock::InstanceLock(const QString& settingsFolder) {
  const QByteArray path = InstanceLockPath(settingsFolder).toLocal8Bit();
  m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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

InstanceLock::~InstanceLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool InstanceLock::TryLastInstance() {
  if (m_fd < 0) return false;
  return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace app
