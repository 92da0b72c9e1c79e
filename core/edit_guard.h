#pragma once
// The one doorway for writing to a document. An EditGuard
//  - when made: raises the edit generation (a background render pass stops at its next
//    work item instead of making the edit wait for the whole pass), takes the document
//    lock and holds the delivery of change events;
//  - meanwhile: the edit changes the design and tells the guard what it made stale
//    (MarkStale), whether it modified the design (SetModified) and what changed (Post);
//  - when it ends, also by an exception: applies the dirty marks under the lock, releases
//    the lock, sets the modified flag, delivers the changes and requests a render (every
//    raise of the generation is followed by a request: the render thread waits for it).
//
// Guards nest (an operation called inside another's guard joins it: its changes are
// delivered when the outermost ends). Use them on the thread that edits the document.
// Code outside core makes a guard, or calls an operation that makes one; it never takes
// the lock or raises the generation by hand.
//
//   core::EditGuard edit(doc);
//   edit.Snapshot();
//   layer.Name = name;
//   edit.MarkStale(core::DirtyScope::kNone, layer.index);
//   edit.SetModified();
//   edit.Post(core::Change::Layer(layer.index, core::FieldGroup::kName));
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/change_events.h"
#include "core/field_table.h"

namespace core {

class Document;

class EditGuard {
 public:
  explicit EditGuard(Document& doc);
  ~EditGuard();
  EditGuard(const EditGuard&) = delete;
  EditGuard& operator=(const EditGuard&) = delete;

  Document& Doc() const { return m_doc; }
  // The undo snapshot of the state before this edit (inside an edit scope only the
  // scope's first is kept, see edit_scope.h).
  void Snapshot();
  // Dirty marks applied when the guard ends (layerIndex 0-based, -1 for none).
  void MarkStale(DirtyScope scope, int layerIndex = -1);
  // Every layer rendered again, the frame geometry unchanged.
  void MarkEveryLayerDirty() { m_everyLayerDirty = true; }
  void SetModified() { m_modified = true; }
  void Post(const Change& change);

 private:
  Document& m_doc;
  std::unique_lock<std::recursive_mutex> m_lock;
  std::vector<std::pair<DirtyScope, int>> m_marks;
  bool m_everyLayerDirty = false;
  bool m_modified = false;
};

// Holds the document lock without raising the generation or requesting a render: for
// steps on the editing thread that must keep the render thread out while they run but
// change nothing it draws (the window being built, the settings written at the end).
class DocumentLock {
 public:
  explicit DocumentLock(const Document& doc);
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

 private:
  std::lock_guard<std::recursive_mutex> m_lock;
};

// Dirty marks for a change of the given scope (the caller holds the lock).
void MarkStale(Document& doc, DirtyScope scope, int layerIndex);

// A copy of the design for a worker (an export, a save), taken as an edit takes the
// document: a running pass stops rather than holding the copy up, and renders again
// afterwards. See CloneDocument for what is copied.
std::unique_ptr<Document> CloneForWorker(Document& doc);

}  // namespace core
