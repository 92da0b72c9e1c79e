#pragma once
// What the document tells its viewer (the editor window, the command-line renderer or a
// test). Every method has an empty default, so an implementation overrides only what it
// shows.
#include <cstdint>

namespace core {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Wake the renderer: the design changed and must be rendered again.
  virtual void RequestRender() {}
  // The modified flag changed value (the title shows it).
  virtual void ModifiedChanged(bool modified) { (void)modified; }
  // The file name or anything else shown in the title changed.
  virtual void TitleChanged() {}
  // Layers were added, removed or reordered, or the current layer changed.
  virtual void LayerListChanged() {}
  // One layer's row or panel must be refreshed; index is 0-based.
  virtual void LayerChanged(int index) { (void)index; }
  // The styles (count, names, order or current style) changed.
  virtual void StylesChanged() {}
  // The Prefs values changed as a whole (reset, undo); the Prefs panel reloads them.
  virtual void PrefsChanged() {}
  // A render pass started (true) or ended (false).
  virtual void RendererBusy(bool busy) { (void)busy; }
};

}  // namespace core
