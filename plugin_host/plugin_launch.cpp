#include "plugin_host/plugin_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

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

namespace {

std::vector<std::string> Environment(const QString& pythonPath) {
  std::vector<std::string> env;
  std::string python;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (!pythonPath.isEmpty() && std::strncmp(*e, "PYTHONPATH=", 11) == 0) {
      python = *e + 11;
      continue;
    }
    env.emplace_back(*e);
  }
  if (!pythonPath.isEmpty()) {
    std::string value = QFile::encodeName(pythonPath).toStdString();
    if (!python.empty()) value += ":" + python;
    env.push_back("PYTHONPATH=" + value);
  }
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  p.reserve(strings.size() + 1);
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

SpawnResult Spawn(const LaunchPlan& plan) {
  SpawnResult result;
  if (plan.argv.isEmpty() || plan.argv.front().isEmpty()) {
    result.error = ENOENT;
    return result;
  }
  std::vector<std::string> args;
  for (const QString& a : plan.argv) args.push_back(QFile::encodeName(a).toStdString());
  std::vector<std::string> env = Environment(plan.pythonPath);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!plan.console) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // Nothing of the editor beyond the three standard streams reaches the plug-in.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    result.error = rc;
    return result;
  }
  result.pid = pid;
  return result;
}

QString LaunchFailureMessage(int error, const QString& command) {
  const QString quoted = u'"' + command + u'"';
  switch (error) {
    case ENOMEM:
      return QStringLiteral("Not enough memory.");
    case ENOENT:
    case ENOTDIR:
      if (command.contains(u'/') &&
          (error == ENOTDIR || !QFileInfo(QFileInfo(command).absolutePath()).isDir()))
        return QStringLiteral("Path ") + quoted + QStringLiteral(" Not found.");
      return QStringLiteral("File ") + quoted + QStringLiteral(" Not found.");
    case EACCES:
    case EPERM:
      return quoted + QStringLiteral(" Access denied.");
    case ENOEXEC:
      return quoted + QStringLiteral(" Bad format.");
    default:
      return QStringLiteral("Error");
  }
}

}  // namespace plugin_host
