#include "core/selection.h"

#include "core/document.h"

namespace core {

bool SelectEntry(Document& doc, int entry) {
  if (entry < 0 || entry > doc.LayerCount()) return false;
  doc.currentLayer = entry;
  doc.Post(Change::Of(ChangeKind::kSelection));
  return true;
}

void StepSelection(Document& doc, int step) {
  const int entries = doc.LayerCount() + 1;
  SelectEntry(doc, ((doc.currentLayer + step) % entries + entries) % entries);
}

}  // namespace core
