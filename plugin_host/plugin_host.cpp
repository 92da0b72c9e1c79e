#include "plugin_host/plugin_host.h"

#include "core/document.h"
#include "core/prompt.h"
#include "platform/process.h"
#include "plugin_host/control_host.h"
#include "plugin_host/control_server.h"
#include "plugin_host/plugin_launch.h"
#include "plugin_host/run_tracker.h"

namespace plugin_host {

PluginHost::PluginHost(ControlHost& host, RunTracker& runs, ControlServer& server, PluginSettings settings)
    : m_host(host),
      m_runs(runs),
      m_server(server),
      m_settings(std::move(settings)),
      m_watcher([&runs, &server](platform::ProcessId pid, int) {
        server.RunInOrder([&runs, pid] { runs.ProcessEnded(pid); });
      }) {
  if (m_settings.handle.isEmpty()) m_settings.handle = QString::number(platform::CurrentProcess());
}

void PluginHost::Scan() {
  m_entries = ScanPlugins(m_settings.pluginsFolder, m_settings.interpreters);
}

bool PluginHost::Launch(int command) {
  const int index = command - kPluginCommandBase;
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return false;
  const PluginEntry& entry = m_entries[static_cast<size_t>(index)];
  const int run = m_runs.Begin();
  const LaunchPlan plan = PlanLaunch(entry, m_settings.pluginsFolder, m_settings.interpreters,
                                     m_settings.handle, m_settings.pythonModuleFolder);
  const SpawnResult started = Spawn(plan);
  if (!started.Started()) {
    m_runs.Abandon(run);
    if (!entry.IsProgram())
      m_host.Doc().GetPrompt().Message(LaunchFailureMessage(started.error, plan.argv.front()));
    return false;
  }
  m_runs.Attach(run, started.pid);
  m_watcher.Watch(started.pid);
  return true;
}

}  // namespace plugin_host
