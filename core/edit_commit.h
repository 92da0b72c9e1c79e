#pragma once
// The shape every edit of a document shares. An edit
//  1. raises the edit generation, so a background render pass stops early instead of
//     making the edit wait for the whole pass;
//  2. takes the document lock;
//  3. takes its undo snapshot (one per edit scope, see edit_scope.h);
//  4. changes the design;
//  5. marks dirty what the change makes stale;
//  6. releases the lock, sets the modified flag, tells the notifier and requests a render.
// Edit operations, style operations and value edits are all built on CommitEdit.
#include <mutex>
#include <utility>

#include "core/document.h"
#include "core/field_table.h"
#include "core/notifier.h"
#include "core/render_lock.h"
#include "core/undo_ring.h"

namespace core {

struct EditEffect {
  DirtyScope dirty = DirtyScope::kLayer;
  int layerIndex = -1;         // the 0-based layer the edit touched, or -1
  bool snapshot = true;        // false: the caller's scope or the operation takes none
  bool setModified = true;     // false: the change sets the modified flag itself
  bool listChanged = false;    // layers added, removed or moved, or the current layer changed
  bool stylesChanged = false;  // style count, names, order or the current style
  bool prefsChanged = false;   // Prefs values (the Prefs panel reloads)
};

// Dirty marks for a change of the given scope (the caller holds the lock).
void MarkStale(Document& doc, DirtyScope scope, int layerIndex);

// Modified flag, notifications and the render request, outside the lock. Every edit asks
// for a render, also one that dirties nothing: it raised the edit generation, and the
// render thread waits for the request that follows a raise before it renders again.
void FinishEdit(Document& doc, const EditEffect& e);

// Runs `change` as one edit (see above). The caller has checked that the edit does
// something; `change` runs under the lock after the snapshot.
template <class Change>
void CommitEdit(Document& doc, const EditEffect& e, Change&& change) {
  doc.RaiseEditGeneration();
  {
    std::lock_guard<std::recursive_mutex> lock(RenderLock(doc));
    if (e.snapshot) doc.Undo().Snapshot(doc);
    std::forward<Change>(change)();
    MarkStale(doc, e.dirty, e.layerIndex);
  }
  FinishEdit(doc, e);
}

}  // namespace core
