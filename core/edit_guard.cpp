#include "core/edit_guard.h"

#include "core/document.h"
#include "core/undo_ring.h"

namespace core {

EditGuard::EditGuard(Document& doc) : m_doc(doc) {
  m_doc.RaiseEditGeneration();
  m_lock = std::unique_lock<std::recursive_mutex>(m_doc.Lock());
  m_doc.Changes().Hold();
}

EditGuard::~EditGuard() {
  for (const auto& [scope, index] : m_marks) core::MarkStale(m_doc, scope, index);
  if (m_everyLayerDirty) m_doc.MarkAllDirty();
  m_lock.unlock();
  if (m_modified) m_doc.SetModified(true);
  m_doc.Changes().Release();
  m_doc.RequestRender();
}

void EditGuard::Snapshot() {
  m_doc.Undo().Snapshot(m_doc);
}

void EditGuard::MarkStale(DirtyScope scope, int layerIndex) {
  if (scope != DirtyScope::kNone) m_marks.emplace_back(scope, layerIndex);
}

void EditGuard::Post(const Change& change) {
  m_doc.Changes().Post(change);
}

DocumentLock::DocumentLock(const Document& doc) : m_lock(doc.Lock()) {}

void MarkStale(Document& doc, DirtyScope scope, int layerIndex) {
  Layer* layer = doc.LayerAt(layerIndex);
  switch (scope) {
    case DirtyScope::kNone:
      break;
    case DirtyScope::kLayer:
      if (layer) layer->Dirty = 1;
      break;
    case DirtyScope::kEnable:
      if (layer) layer->Dirty = 1;
      doc.ComputeAllEnable();
      break;
    case DirtyScope::kAllLayers:
      doc.RecomputeDerivedSizes();
      doc.MarkAllDirty();
      doc.ComputeAllEnable();
      break;
  }
}

std::unique_ptr<Document> CloneForWorker(Document& doc) {
  EditGuard guard(doc);
  return CloneDocument(doc);
}

}  // namespace core
