#include "core/selection.h"

#include "core/document.h"
#include "core/edit_guard.h"

namespace core {

bool SelectEntry(Document& doc, int entry) {
  if (entry < 0 || entry > doc.LayerCount()) return false;
  // As an edit: the render thread reads the selection (the projection is kept for the
  // selected layer), so a running pass stops and the next one builds for the new one.
  EditGuard guard(doc);
  doc.currentLayer = entry;
  guard.Post(Change::Of(ChangeKind::kSelection));
  return true;
}

void StepSelection(Document& doc, int step) {
  const int entries = doc.LayerCount() + 1;
  SelectEntry(doc, ((doc.currentLayer + step) % entries + entries) % entries);
}

}  // namespace core
