#pragma once
// A lock file that every running instance holds shared: the last one can tell that it is
// the last (its exclusive try succeeds) and clean up what all of them share.
#include <string>

namespace platform {

class SharedLockFile {
 public:
  // Creates the file (mode 0600, never through a link) and takes the shared lock; a file
  // that cannot be opened or locked leaves the instance without one.
  explicit SharedLockFile(const std::string& path);
  ~SharedLockFile();
  SharedLockFile(const SharedLockFile&) = delete;
  SharedLockFile& operator=(const SharedLockFile&) = delete;

  bool Held() const { return m_fd >= 0; }
  // Whether no other instance holds the lock now (this one then holds it alone).
  bool TryAlone();

 private:
  int m_fd = -1;
};

}  // namespace platform
