#pragma once
// Carries out control requests on the editor through its ControlHost. One call handles
// one set-text message completely (message boxes included) before it returns.
//
// A text that is not a request becomes the caption. A request runs its command:
//   Exit             ends the sender's plug-in run (run_tracker.h); the caption becomes
//                    the title, every layer is rendered again, the renderer woken
//   GetCurrentLayer  caption = the selected entry ("%d")
//   SetCurrentLayer  selects entry n when 0 <= n <= layer count
//   ExportImage      exports to the path; OpenFile, SaveFile as the host describes (a save
//                    or an export answers once its file is written; other requests go on)
//   AddLayer         a new layer, without an undo snapshot of its own
//   DelLayer         deletes the selected layer without asking (nothing on entry 0)
//   DupLayer         duplicates the selected layer
//   GetValue         caption = the value; an unknown key leaves the caption as it is
//   Quit             closes the editor as File, Exit does; while the design has unsaved
//                    changes it is refused (the caption says so) unless the argument is
//                    "discard", which drops them. Texts after an accepted Quit are ignored.
//   SetValue         stores the value (see below); nothing without "=", for an unknown
//                    key or for a read-only key
// SetValue stores through the value-edit operation, so a change takes its undo snapshot
// (one per run), marks dirty what it affects and sets the modified flag. Then, by kind:
//   colour of a layer  that layer's primitive rendered again, the selected entry selected
//                      again, every layer marked for rendering, the renderer woken
//   flag               every Enable recomputed, the layer's row rebuilt, the selected
//                      entry selected again, the strip geometry recomputed
// and by entry (also when a name matched nothing and the value stayed):
//   a Prefs key        the preferences panel reloaded and its apply action run (limits,
//                      modified flag), then everything rendered again
//   the selected layer its primitive rendered again, its panels and previews reloaded,
//                      the renderer woken
//   another layer      nothing more; it shows when that layer is next rendered
//
// The document lock is taken by each operation the request calls, after it has raised
// the edit generation, rather than around the whole command: an edit never waits for a
// whole background pass, and a message box never holds the render thread.
#include <QString>
#include <functional>

#include "plugin_host/control_server.h"
#include "plugin_host/request_parser.h"

namespace plugin_host {

class ControlHost;
class RunTracker;

// The caption with which Quit is refused while the design has unsaved changes.
inline constexpr char16_t kQuitRefusedCaption[] =
    u"Quit refused: the design has unsaved changes; \"PivarelCtl:Quit discard\" closes without saving them";

class ControlDispatcher : public RequestHandler {
 public:
  // runs may be null (no plug-ins are launched, an "Exit" ends no run).
  explicit ControlDispatcher(ControlHost& host, RunTracker* runs = nullptr);

  void HandleText(const QString& text, const Peer& peer) override;
  QString CaptionText() const override;

  // A parsed request, as HandleText runs it.
  void Run(const Request& request, const Peer& peer = {});

  // How a request that saves or exports postpones its answer until its file is written
  // (ControlServer::PostponeAnswer), so that other requests go on meanwhile. Without one
  // such a request finishes before it returns.
  void SetAnswerPostponer(std::function<std::function<void()>()> postpone) {
    m_postpone = std::move(postpone);
  }

 private:
  void SetCurrentLayer(int entry);
  void GetValue(const QString& key);
  void SetValue(const Request& request);
  void Quit(const Request& request);

  std::function<void()> Postponed() { return m_postpone ? m_postpone() : std::function<void()>(); }

  ControlHost& m_host;
  RunTracker* m_runs;
  std::function<std::function<void()>()> m_postpone;
  bool m_quitting = false;
};

}  // namespace plugin_host
