#pragma once
// Processes: who this process is, its ancestry, starting a program from an argument list
// (never through a shell) and learning when a started one has ended.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using ProcessId = long long;

ProcessId CurrentProcess();
// The parent of a process; 0 when it cannot be told.
ProcessId ParentOf(ProcessId process);
// The user this process acts as (the owner a private folder or a peer must have).
unsigned long EffectiveUser();
// Whether a process that this one may signal runs under the id: a process of this user
// (of any user when this one is the superuser). False once it has ended, also when the id
// has been given to a process of another user since.
bool ProcessRuns(ProcessId process);
// A mark of when a running process started: the same for as long as it runs, another one
// for a later process that gets the same id (so an id and its mark name one process).
// Nothing when the system cannot tell.
std::optional<uint64_t> ProcessStartMark(ProcessId process);

struct SpawnRequest {
  std::vector<std::string> argv;  // argv[0] is looked up on PATH when it has no '/'
  // Put in front of the environment's PYTHONPATH (joined with ':'); empty: unchanged.
  std::string pythonPathFirst;
  // The standard output and error stay the editor's; otherwise they go to the null device.
  // The standard input is the null device either way, and nothing else is inherited:
  // no other descriptor, a clear signal mask, default signal dispositions.
  bool console = false;
};

struct SpawnOutcome {
  ProcessId process = 0;  // > 0 when started
  int error = 0;          // the error number when not
};
SpawnOutcome Spawn(const SpawnRequest& request);

// Watches a started child for its end. Open gives a handle that becomes readable when the
// child ends (-1 where the system has none: poll with Reap instead).
int OpenExitHandle(ProcessId child);
void CloseExitHandle(int handle);
struct Reaped {
  bool ended = false;
  int status = 0;  // the wait status when ended
};
// Collects the child's end when it has ended; never waits.
Reaped Reap(ProcessId child);

}  // namespace platform
