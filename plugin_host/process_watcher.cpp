#include "plugin_host/process_watcher.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <vector>

namespace plugin_host {

namespace {

constexpr int kPollMs = 100;

int OpenProcessFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace

ProcessWatcher::ProcessWatcher(Ended ended) : m_ended(std::move(ended)) {}

ProcessWatcher::~ProcessWatcher() {
  for (auto& [pid, w] : m_watched) {
    delete w.notifier;
    if (w.pidfd >= 0) ::close(w.pidfd);
  }
}

void ProcessWatcher::Watch(pid_t pid) {
  Watched w;
  w.pidfd = OpenProcessFd(pid);
  if (w.pidfd >= 0) {
    w.notifier = new QSocketNotifier(w.pidfd, QSocketNotifier::Read, &m_context);
    QObject::connect(w.notifier, &QSocketNotifier::activated, &m_context, [this, pid] { Check(pid); });
  } else if (m_poll == nullptr) {
    m_poll = new QTimer(&m_context);
    QObject::connect(m_poll, &QTimer::timeout, &m_context, [this] { Poll(); });
    m_poll->start(kPollMs);
  }
  m_watched[pid] = w;
}

void ProcessWatcher::Check(pid_t pid) {
  const auto it = m_watched.find(pid);
  if (it == m_watched.end()) return;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return;  // still running
  Watched w = it->second;
  m_watched.erase(it);
  if (w.notifier != nullptr) {
    w.notifier->setEnabled(false);
    w.notifier->deleteLater();
  }
  if (w.pidfd >= 0) ::close(w.pidfd);
  m_ended(pid, r == pid ? status : 0);
}

void ProcessWatcher::Poll() {
  std::vector<pid_t> polled;
  for (const auto& [pid, w] : m_watched)
    if (w.pidfd < 0) polled.push_back(pid);
  for (pid_t pid : polled) Check(pid);
}

}  // namespace plugin_host
