#include "plugin_host/process_watcher.h"

#include <QSocketNotifier>
#include <QTimer>
#include <vector>

namespace plugin_host {

namespace {

constexpr int kPollMs = 100;

}  // namespace

ProcessWatcher::ProcessWatcher(Ended ended) : m_ended(std::move(ended)) {}

ProcessWatcher::~ProcessWatcher() {
  for (auto& [pid, w] : m_watched) {
    delete w.notifier;
    platform::CloseExitHandle(w.pidfd);
  }
}

void ProcessWatcher::Watch(platform::ProcessId pid) {
  Watched w;
  w.pidfd = platform::OpenExitHandle(pid);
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

void ProcessWatcher::Check(platform::ProcessId pid) {
  const auto it = m_watched.find(pid);
  if (it == m_watched.end()) return;
  const platform::Reaped reaped = platform::Reap(pid);
  if (!reaped.ended) return;  // still running
  Watched w = it->second;
  m_watched.erase(it);
  if (w.notifier != nullptr) {
    w.notifier->setEnabled(false);
    w.notifier->deleteLater();
  }
  platform::CloseExitHandle(w.pidfd);
  m_ended(pid, reaped.status);
}

void ProcessWatcher::Poll() {
  std::vector<platform::ProcessId> polled;
  for (const auto& [pid, w] : m_watched)
    if (w.pidfd < 0) polled.push_back(pid);
  for (platform::ProcessId pid : polled) Check(pid);
}

}  // namespace plugin_host
