#pragma once
// What the document tells the renderer's host: wake the renderer, and whether a pass is
// running. Both may come from any thread (the editor relays them to its own through
// core::QueuedNotifier). What changed in the design goes to the document's listeners
// instead (change_events.h). Every method has an empty default.
namespace core {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Wake the renderer: the design changed and must be rendered again.
  virtual void RequestRender() {}
  // A render pass started (true) or ended (false).
  virtual void RendererBusy(bool busy) { (void)busy; }
};

}  // namespace core
