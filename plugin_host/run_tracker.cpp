#include "plugin_host/run_tracker.h"

#include <mutex>

#include "core/document.h"
#include "core/edit_scope.h"
#include "core/render_lock.h"
#include "plugin_host/control_host.h"

namespace plugin_host {

void FinishRun(ControlHost& host) {
  core::Document& doc = host.Doc();
  host.RebuildTitle();
  doc.RaiseEditGeneration();
  {
    std::lock_guard<std::recursive_mutex> lock(core::RenderLock(doc));
    doc.MarkAllDirty();
  }
  host.WakeRenderer();
}

RunTracker::RunTracker(ControlHost& host) : m_host(host) {}

RunTracker::~RunTracker() = default;

int RunTracker::Begin() {
  Run run;
  run.id = m_nextId++;
  run.scope = std::make_unique<core::EditScope>(m_host.Doc());
  m_runs.push_back(std::move(run));
  return m_runs.back().id;
}

void RunTracker::Attach(int run, pid_t pid) {
  for (Run& r : m_runs)
    if (r.id == run) r.pid = pid;
}

void RunTracker::Abandon(int run) {
  for (size_t i = 0; i < m_runs.size(); ++i)
    if (m_runs[i].id == run) return Remove(i);
}

bool RunTracker::IsOpen(int run) const {
  for (const Run& r : m_runs)
    if (r.id == run) return true;
  return false;
}

void RunTracker::Remove(size_t index) {
  // Erasing destroys the scope, which closes it.
  m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(index));
}

bool RunTracker::EndByExit(pid_t sender) {
  if (m_runs.empty()) return false;
  size_t index = 0;
  if (sender > 0) {
    for (size_t i = 0; i < m_runs.size(); ++i) {
      if (m_runs[i].pid == sender) {
        index = i;
        break;
      }
    }
  }
  Remove(index);
  return true;
}

void RunTracker::ProcessEnded(pid_t pid) {
  for (size_t i = 0; i < m_runs.size(); ++i) {
    if (m_runs[i].pid == pid) {
      Remove(i);
      FinishRun(m_host);
      return;
    }
  }
}

}  // namespace plugin_host
