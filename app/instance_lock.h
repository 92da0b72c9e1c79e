#pragma once
// Tells running editors apart from finished ones: every editor holds a shared lock on
// one lock file in the settings folder for as long as it runs. At exit, an editor that
// can take the lock exclusively at once (without waiting) is the last one, and only the
// last one cleans the working folders that all of them share.
#include <QString>

#include "platform/file_lock.h"

namespace app {

class InstanceLock {
 public:
  // Opens (creating it when missing) the lock file and takes the shared lock. When the
  // file cannot be opened the editor runs without it (and never cleans up).
  explicit InstanceLock(const QString& settingsFolder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool Held() const { return m_lock.Held(); }
  // True when no other editor holds the lock: it is then held exclusively until this
  // object goes away.
  bool TryLastInstance();

 private:
  platform::SharedLockFile m_lock;
};

// The lock file inside the settings folder.
QString InstanceLockPath(const QString& settingsFolder);

}  // namespace app
