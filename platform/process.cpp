#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace platform {

namespace {

std::vector<std::string> Environment(const std::string& pythonPathFirst) {
  std::vector<std::string> env;
  std::string python;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (!pythonPathFirst.empty() && std::strncmp(*e, "PYTHONPATH=", 11) == 0) {
      python = *e + 11;
      continue;
    }
    env.emplace_back(*e);
  }
  if (!pythonPathFirst.empty()) {
    std::string value = pythonPathFirst;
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

ProcessId CurrentProcess() {
  return static_cast<ProcessId>(::getpid());
}

// From /proc/<pid>/stat: "pid (name) state ppid ...", the name may hold blanks and ')'.
ProcessId ParentOf(ProcessId process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  if (!stat) return 0;
  std::string line;
  std::getline(stat, line);
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 1));
  std::string state;
  ProcessId parent = 0;
  if (!(rest >> state >> parent)) return 0;
  return parent;
}

unsigned long EffectiveUser() {
  return static_cast<unsigned long>(::geteuid());
}

bool ProcessRuns(ProcessId process) {
  if (process <= 0 || process != static_cast<pid_t>(process)) return false;
  return ::kill(static_cast<pid_t>(process), 0) == 0;
}

// The clock ticks from the boot to the start: field 22 of /proc/<pid>/stat (which does not
// move when the wall clock is set).
std::optional<uint64_t> ProcessStartMark(ProcessId process) {
  if (process <= 0) return std::nullopt;
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!stat || !std::getline(stat, line)) return std::nullopt;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int i = 3; i < 22; ++i) {
    if (!(fields >> field)) return std::nullopt;
  }
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return std::nullopt;
  return static_cast<uint64_t>(ticks);
}

SpawnOutcome Spawn(const SpawnRequest& request) {
  SpawnOutcome result;
  if (request.argv.empty() || request.argv.front().empty()) {
    result.error = ENOENT;
    return result;
  }
  std::vector<std::string> args = request.argv;
  std::vector<std::string> env = Environment(request.pythonPathFirst);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!request.console) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // Nothing of the caller beyond the three standard streams reaches the child.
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
  result.process = pid;
  return result;
}

int OpenExitHandle(ProcessId child) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(child), 0));
#else
  (void)child;
  errno = ENOSYS;
  return -1;
#endif
}

void CloseExitHandle(int handle) {
  if (handle >= 0) ::close(handle);
}

Reaped Reap(ProcessId child) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(static_cast<pid_t>(child), &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  Reaped result;
  if (r == 0) return result;  // still running
  result.ended = true;
  result.status = r == static_cast<pid_t>(child) ? status : 0;
  return result;
}

}  // namespace platform
