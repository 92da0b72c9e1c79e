#include "core/edit_commit.h"

#include "core/document.h"

namespace core {

void TellGuard(EditGuard& guard, const EditEffect& e) {
  const Document& doc = guard.Doc();
  guard.MarkStale(e.dirty, e.layerIndex);
  if (e.setModified) guard.SetModified();
  if (e.prefsChanged) guard.Post(Change::Of(ChangeKind::kPrefs));
  if (e.curvesChanged) guard.Post(Change::Of(ChangeKind::kCurves));
  if (e.stylesChanged) guard.Post(Change::Of(ChangeKind::kStyles));
  if (e.listChanged) {
    guard.Post(Change::Of(ChangeKind::kLayerArray));
    guard.Post(Change::Of(ChangeKind::kSelection));
  }
  if (e.layerIndex >= 0 && e.layerIndex < doc.LayerCount()) guard.Post(Change::Layer(e.layerIndex, e.group));
}

}  // namespace core
