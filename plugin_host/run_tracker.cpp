#include "plugin_host/run_tracker.h"

#include <algorithm>

#include "core/document.h"
#include "core/edit_guard.h"
#include "core/edit_scope.h"
#include "plugin_host/control_host.h"

namespace plugin_host {

namespace {

constexpr int kAncestorsLooked = 8;

}  // namespace

void FinishRun(ControlHost& host) {
  core::Document& doc = host.Doc();
  host.RebuildTitle();
  // Edits of layers that were not selected show now.
  core::EditGuard edit(doc);
  edit.MarkEveryLayerDirty();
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

void RunTracker::Attach(int run, platform::ProcessId pid) {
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

bool RunTracker::EndByExit(platform::ProcessId sender) {
  platform::ProcessId p = sender;
  for (int level = 0; p > 1 && level < kAncestorsLooked; ++level, p = platform::ParentOf(p)) {
    for (size_t i = 0; i < m_runs.size(); ++i) {
      if (m_runs[i].pid == p) {
        m_exited.push_back(p);
        Remove(i);
        return true;
      }
    }
    if (std::find(m_exited.begin(), m_exited.end(), p) != m_exited.end()) return false;
  }
  if (m_runs.empty()) return false;
  if (m_runs.front().pid > 0) m_exited.push_back(m_runs.front().pid);
  Remove(0);
  return true;
}

void RunTracker::ProcessEnded(platform::ProcessId pid) {
  m_exited.erase(std::remove(m_exited.begin(), m_exited.end(), pid), m_exited.end());
  for (size_t i = 0; i < m_runs.size(); ++i) {
    if (m_runs[i].pid == pid) {
      Remove(i);
      FinishRun(m_host);
      return;
    }
  }
}

}  // namespace plugin_host
