#pragma once
// The 16-slot undo ring. Each slot holds one complete document state without pixels:
// the five curves, the modified flag, the current layer, Prefs with its styles, the
// file name and the parameters of every layer with a reload-image byte.
// Embedded textures are kept by shared reference (they are never copied). The palette
// registers are not part of a state: registering a colour takes no snapshot, and an
// Undo must not take such a colour back.
// Restoring takes the document lock while it changes the layer array and releases it
// before the render request.
//
// A run of edits (a drag, a plug-in run) is one undo step: see EditScope (edit_scope.h),
// which opens and closes the ring's scope.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/anim.h"
#include "core/layer.h"
#include "core/limits.h"
#include "core/prefs.h"

namespace core {

class Document;

struct DocumentState {
  AnimCurve curves[kCurveCount];
  bool modified = false;
  int32_t currentLayer = 0;
  Prefs prefs;
  QString filePath;
  std::vector<LayerParams> layers;  // size = layer count
  // Per layer: the layer held a picture, so restoring reloads it from its file.
  std::vector<uint8_t> reloadImage;
  std::vector<std::shared_ptr<TextureEntry>> embeddedTextures;
};

class UndoRing {
 public:
  UndoRing();

  // Stores the live state into slot current and advances; drops the oldest state when
  // the ring is full. While a scope is open, only its first call stores a state.
  void Snapshot(const Document& doc);
  // Returns false when there is nothing to undo / redo.
  bool Undo(Document& doc);
  bool Redo(Document& doc);
  // Empties the ring (opening a document).
  void Reset();

  bool CanUndo() const { return m_current != m_oldest; }
  bool CanRedo() const { return m_current != m_newest; }

  // Scopes (see EditScope). Nested scopes join the outermost one.
  void OpenScope() { ++m_scopeDepth; }
  void CloseScope();
  bool ScopeOpen() const { return m_scopeDepth > 0; }

  // Bytes held by the ring's slots, including their text and layer storage.
  size_t MemoryBytes() const;

  int oldest() const { return m_oldest; }
  int current() const { return m_current; }

 private:
  static void Store(const Document& doc, DocumentState& s);
  static void Restore(Document& doc, DocumentState& s);
  std::array<DocumentState, kUndoSlots> m_slots;
  int m_oldest = 0;
  int m_newest = 0;
  int m_current = 0;
  int m_scopeDepth = 0;
  bool m_scopeSnapshotTaken = false;
};

}  // namespace core
