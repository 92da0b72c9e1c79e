#include "plugin_host/plugin_launch.h"

#include <QFile>
#include <QFileInfo>

#include "platform/error_text.h"

namespace plugin_host {

LaunchPlan PlanLaunch(const PluginEntry& entry, const QString& pluginsFolder,
                      const InterpreterTable& interpreters, const QString& handle,
                      const QString& pythonModuleFolder) {
  LaunchPlan plan;
  const QString path = pluginsFolder + u'/' + entry.FileName();
  if (entry.IsProgram()) {
    plan.argv = {path, handle};
    return plan;
  }
  const InterpreterRow& row = interpreters[static_cast<size_t>(entry.interpreter)];
  plan.argv = {row.command, path, handle};
  plan.console = row.console;
  plan.pythonPath = pythonModuleFolder;
  return plan;
}

SpawnResult Spawn(const LaunchPlan& plan) {
  platform::SpawnRequest request;
  for (const QString& a : plan.argv) request.argv.push_back(QFile::encodeName(a).toStdString());
  request.pythonPathFirst = QFile::encodeName(plan.pythonPath).toStdString();
  request.console = plan.console;
  const platform::SpawnOutcome started = platform::Spawn(request);
  SpawnResult result;
  if (started.process > 0) {
    result.pid = started.process;
  } else {
    result.error = started.error;
  }
  return result;
}

QString LaunchFailureMessage(int error, const QString& command) {
  const QString quoted = u'"' + command + u'"';
  if (platform::IsOutOfMemory(error)) return QStringLiteral("Not enough memory.");
  if (platform::IsNotFound(error)) {
    if (command.contains(u'/') &&
        (platform::IsPathNotFolder(error) || !QFileInfo(QFileInfo(command).absolutePath()).isDir()))
      return QStringLiteral("Path ") + quoted + QStringLiteral(" Not found.");
    return QStringLiteral("File ") + quoted + QStringLiteral(" Not found.");
  }
  if (platform::IsAccessDenied(error)) return quoted + QStringLiteral(" Access denied.");
  if (platform::IsNotExecutable(error)) return quoted + QStringLiteral(" Bad format.");
  return QStringLiteral("Error");
}

}  // namespace plugin_host
