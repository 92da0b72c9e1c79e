#include "core/edit_commit.h"

namespace core {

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

void FinishEdit(Document& doc, const EditEffect& e) {
  if (e.setModified) doc.SetModified(true);
  if (doc.notifier) {
    if (e.prefsChanged) doc.notifier->PrefsChanged();
    if (e.stylesChanged) doc.notifier->StylesChanged();
    if (e.listChanged) doc.notifier->LayerListChanged();
    if (e.layerIndex >= 0 && e.layerIndex < doc.LayerCount()) doc.notifier->LayerChanged(e.layerIndex);
  }
  doc.RequestRender();
}

}  // namespace core
