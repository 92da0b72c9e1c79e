#pragma once
// The shape most edits share, on top of the edit guard (edit_guard.h): under the guard
// the undo snapshot is taken (one per edit scope, see edit_scope.h), the design changed,
// the stale parts marked and the changes posted; the guard then sets the modified flag,
// delivers the changes and requests a render. Edit operations, style operations and
// value edits are built on CommitEdit.
#include <utility>

#include "core/change_events.h"
#include "core/edit_guard.h"
#include "core/field_table.h"

namespace core {

struct EditEffect {
  DirtyScope dirty = DirtyScope::kLayer;
  int layerIndex = -1;                  // the 0-based layer the edit touched, or -1
  FieldGroup group = FieldGroup::kAll;  // which of its fields
  bool snapshot = true;                 // false: the caller's scope or the operation takes none
  bool setModified = true;              // false: the change sets the modified flag itself
  bool listChanged = false;             // layers added, removed or moved (the selection may follow)
  bool stylesChanged = false;           // style count, names, order or the current style
  bool prefsChanged = false;            // Prefs values
  bool curvesChanged = false;           // the user curves
};

// Marks and changes of an edit's effect, told to its guard.
void TellGuard(EditGuard& guard, const EditEffect& e);

// Runs `change` as one edit. The caller has checked that the edit does something;
// `change` runs under the lock after the snapshot.
template <class Change>
void CommitEdit(Document& doc, const EditEffect& e, Change&& change) {
  EditGuard guard(doc);
  if (e.snapshot) guard.Snapshot();
  std::forward<Change>(change)();
  TellGuard(guard, e);
}

}  // namespace core
