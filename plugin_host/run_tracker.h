#pragma once
// Plug-in runs. A run starts when the editor launches a plug-in and ends at the first of
// its "Exit" request and the end of its process. The whole run is one undo step: an edit
// scope is open from the launch to the end. When a run ends, whichever way, the scope
// closes, the title is rebuilt (the caption stops being the reply slot), every layer is
// marked for rendering again and the renderer is woken.
//
// Several runs may be open at once; their scopes join (one undo step for all of them).
// An "Exit" ends the run of the process that sent it, or of the launched process it
// descends from (a helper process of a script). A second "Exit" of a run that has ended
// ends nothing more. An "Exit" from any other process (a program started by hand) ends
// the oldest open run.
//
// Use on the user-interface thread.

#include <memory>
#include <vector>

#include "platform/process.h"

namespace core {
class EditScope;
}

namespace plugin_host {

class ControlHost;

// The end of a run as the window sees it: title rebuilt, every layer dirty, the renderer
// woken. "Exit" does this also when no run is open.
void FinishRun(ControlHost& host);

class RunTracker {
 public:
  explicit RunTracker(ControlHost& host);
  ~RunTracker();
  RunTracker(const RunTracker&) = delete;
  RunTracker& operator=(const RunTracker&) = delete;

  // Opens a run's edit scope before its process starts. Returns the run's id.
  int Begin();
  // The run's process has started.
  void Attach(int run, platform::ProcessId pid);
  // The process could not be started: the scope closes, nothing else happens.
  void Abandon(int run);

  // An "Exit" request from the process `sender` (0 when unknown), as above; returns
  // whether a run ended. FinishRun is the caller's (the request does it in any case).
  bool EndByExit(platform::ProcessId sender);
  // The process ended. When its run is still open it ends now, with FinishRun.
  void ProcessEnded(platform::ProcessId pid);

  int OpenRuns() const { return static_cast<int>(m_runs.size()); }
  bool IsOpen(int run) const;

 private:
  struct Run {
    int id = 0;
    platform::ProcessId pid = 0;
    std::unique_ptr<core::EditScope> scope;
  };
  void Remove(size_t index);

  ControlHost& m_host;
  std::vector<Run> m_runs;                    // oldest first
  std::vector<platform::ProcessId> m_exited;  // processes whose run "Exit" ended, until they end
  int m_nextId = 1;
};

}  // namespace plugin_host
