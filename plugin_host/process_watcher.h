#pragma once
// Tells when a started process has ended, on the thread that owns the watcher, and
// reaps it. Uses a process file descriptor where the kernel has them, else polls.
#include <QObject>
#include <functional>
#include <map>

#include "platform/process.h"

class QSocketNotifier;
class QTimer;

namespace plugin_host {

class ProcessWatcher {
 public:
  // ended(pid, status) with the wait status of its end.
  using Ended = std::function<void(platform::ProcessId pid, int status)>;
  explicit ProcessWatcher(Ended ended);
  ~ProcessWatcher();  // stops watching; processes still running are left alone
  ProcessWatcher(const ProcessWatcher&) = delete;
  ProcessWatcher& operator=(const ProcessWatcher&) = delete;

  void Watch(platform::ProcessId pid);
  int Watching() const { return static_cast<int>(m_watched.size()); }

 private:
  struct Watched {
    int pidfd = -1;
    QSocketNotifier* notifier = nullptr;
  };
  void Check(platform::ProcessId pid);
  void Poll();

  Ended m_ended;
  QObject m_context;
  std::map<platform::ProcessId, Watched> m_watched;
  QTimer* m_poll = nullptr;
};

}  // namespace plugin_host
