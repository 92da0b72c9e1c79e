#pragma once
// Starting a plug-in. A program is started as [path, handle], a script as [command,
// script path, handle], where the handle is the editor's process id in decimal. The
// process starts from that argument vector, never through a shell; it inherits the
// editor's current folder, reads standard input from /dev/null and inherits no other
// descriptor of the editor. Its standard output and error are the editor's when the
// interpreter row's console flag is set (always for programs), /dev/null otherwise.
// Scripts find the pivarelctl module: its folder is put first on PYTHONPATH.
#include <QString>
#include <QStringList>

#include "platform/process.h"
#include "plugin_host/plugin_scan.h"

namespace plugin_host {

struct LaunchPlan {
  QStringList argv;     // argv[0] is the program: a path, or a name looked up in PATH
  bool console = true;  // output to the editor's standard output and error
  QString pythonPath;   // put first on PYTHONPATH; empty: the environment as it is
};

LaunchPlan PlanLaunch(const PluginEntry& entry, const QString& pluginsFolder,
                      const InterpreterTable& interpreters, const QString& handle,
                      const QString& pythonModuleFolder);

struct SpawnResult {
  platform::ProcessId pid = -1;
  int error = 0;  // the system error of the failed start
  bool Started() const { return pid > 0; }
};

SpawnResult Spawn(const LaunchPlan& plan);

// The message for a start that failed with `error` (a system error number), naming command:
//   not found       File "<command>" Not found.   (Path "<command>" Not found. when a
//                                                  folder of the path is missing)
//   access denied   "<command>" Access denied.
//   bad format      "<command>" Bad format.
//   out of memory   Not enough memory.
//   anything else   Error
QString LaunchFailureMessage(int error, const QString& command);

}  // namespace plugin_host
