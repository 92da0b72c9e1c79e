#pragma once
// The plug-ins of one run of the editor: the list (made once), the "&Plugins" menu model
// the window turns into its menu, and launching entry i on menu command 10000 + i.
//
// A launch opens the run's edit scope first (the whole run is one undo step, see
// run_tracker.h), then starts the plug-in (plugin_launch.h) and watches its process;
// when the process ends, its run ends too if "Exit" has not ended it already. That end
// is handled in the order of the control messages, after the plug-in's last request.
// A start that fails closes the scope again; a script's interpreter that cannot be
// started is reported in a message box (a program's failure is silent).
#include <QString>
#include <vector>

#include "plugin_host/plugin_scan.h"
#include "plugin_host/process_watcher.h"

namespace plugin_host {

class ControlHost;
class ControlServer;
class RunTracker;

struct PluginSettings {
  QString pluginsFolder;  // FindPluginsFolder
  InterpreterTable interpreters = DefaultInterpreters();
  QString pythonModuleFolder;  // FindPythonModuleFolder
  QString handle;              // the editor's handle; empty: this process's id
};

class PluginHost {
 public:
  PluginHost(ControlHost& host, RunTracker& runs, ControlServer& server, PluginSettings settings);
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Lists the plug-ins folder. The list and the menu stay as they are for the rest of
  // the editor's run: call once.
  void Scan();
  const std::vector<PluginEntry>& Entries() const { return m_entries; }
  std::vector<PluginMenuItem> Menu() const { return BuildPluginMenu(m_entries); }

  // New interpreter rows from the preferences: a changed command or console flag counts
  // from the next launch; the list keeps the extensions it was made with.
  void SetInterpreters(const InterpreterTable& interpreters) { m_settings.interpreters = interpreters; }
  const PluginSettings& Settings() const { return m_settings; }

  // Menu command 10000 + i. False when no entry has that command or the start failed.
  bool Launch(int command);

  int RunningProcesses() const { return m_watcher.Watching(); }

 private:
  ControlHost& m_host;
  RunTracker& m_runs;
  ControlServer& m_server;
  PluginSettings m_settings;
  std::vector<PluginEntry> m_entries;
  ProcessWatcher m_watcher;
};

}  // namespace plugin_host
