#include "core/style_operations.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "core/document.h"
#include "core/edit_commit.h"
#include "core/notifier.h"
#include "core/render_lock.h"
#include "core/text_value.h"
#include "core/undo_ring.h"

namespace core {

namespace {

void CopyStyle(StyleSet& set, int from, int to) {
  std::copy(std::begin(set.visibility[from]), std::end(set.visibility[from]), set.visibility[to]);
  set.OutputSizeX[to] = set.OutputSizeX[from];
  set.OutputSizeY[to] = set.OutputSizeY[from];
  set.names[to] = set.names[from];
}

void SwapStyles(StyleSet& set, int a, int b) {
  std::swap_ranges(std::begin(set.visibility[a]), std::end(set.visibility[a]), set.visibility[b]);
  std::swap(set.OutputSizeX[a], set.OutputSizeX[b]);
  std::swap(set.OutputSizeY[a], set.OutputSizeY[b]);
  std::swap(set.names[a], set.names[b]);
}

// Count and current style held in range before an operation indexes with them. They are
// written only when a document left them out of range, and then as an edit: the render
// thread reads them under the document lock.
void Normalise(Document& doc) {
  StyleSet& set = doc.prefs.styles;
  const int32_t styles = std::clamp<int32_t>(set.Styles, 1, kMaxStyles);
  const int32_t current = std::clamp<int32_t>(set.CurrentStyle, 0, styles - 1);
  if (styles == set.Styles && current == set.CurrentStyle) return;
  EditGuard guard(doc);
  set.Styles = styles;
  set.CurrentStyle = current;
}

// A change of the style table: every layer is drawn again for it.
EditEffect StyleEdit() {
  EditEffect e;
  e.dirty = DirtyScope::kAllLayers;
  e.stylesChanged = true;
  return e;
}

}  // namespace

bool AddStyle(Document& doc) {
  StyleSet& set = doc.prefs.styles;
  Normalise(doc);
  if (set.Styles >= kMaxStyles) return false;
  CommitEdit(doc, StyleEdit(), [&] {
    set.ResetStyle(set.Styles);
    set.CurrentStyle = set.Styles;
    ++set.Styles;
  });
  return true;
}

bool DeleteStyle(Document& doc) {
  StyleSet& set = doc.prefs.styles;
  Normalise(doc);
  if (set.Styles < 2) return false;
  CommitEdit(doc, StyleEdit(), [&] {
    for (int s = set.CurrentStyle; s < set.Styles - 1; ++s) CopyStyle(set, s + 1, s);
    --set.Styles;
    set.ResetStyle(set.Styles);
    set.CurrentStyle = std::max(set.CurrentStyle - 1, 0);
  });
  return true;
}

bool DuplicateStyle(Document& doc) {
  StyleSet& set = doc.prefs.styles;
  Normalise(doc);
  if (set.Styles >= kMaxStyles) return false;
  CommitEdit(doc, StyleEdit(), [&] {
    for (int s = set.Styles - 1; s >= set.CurrentStyle; --s) CopyStyle(set, s, s + 1);
    ++set.Styles;
    ++set.CurrentStyle;
  });
  return true;
}

bool RenameStyle(Document& doc, const QString& name) {
  StyleSet& set = doc.prefs.styles;
  Normalise(doc);
  EditEffect e = StyleEdit();
  e.dirty = DirtyScope::kNone;
  CommitEdit(doc, e,
             [&] { set.names[set.CurrentStyle] = CutToCapacity(CleanTextValue(name), kStyleNameCapacity); });
  return true;
}

bool MoveStyleForward(Document& doc) {
  StyleSet& set = doc.prefs.styles;
  Normalise(doc);
  if (set.CurrentStyle == 0) return false;
  CommitEdit(doc, StyleEdit(), [&] {
    SwapStyles(set, set.CurrentStyle, set.CurrentStyle - 1);
    --set.CurrentStyle;
  });
  return true;
}

bool MoveStyleBackward(Document& doc) {
  StyleSet& set = doc.prefs.styles;
  Normalise(doc);
  if (set.CurrentStyle >= set.Styles - 1) return false;
  CommitEdit(doc, StyleEdit(), [&] {
    SwapStyles(set, set.CurrentStyle, set.CurrentStyle + 1);
    ++set.CurrentStyle;
  });
  return true;
}

bool SelectStyle(Document& doc, int s) {
  StyleSet& set = doc.prefs.styles;
  Normalise(doc);
  if (s < 0 || s >= set.Styles || s == set.CurrentStyle) return false;
  // A tab click is no edit of the design: no undo state, no modified flag.
  EditEffect e = StyleEdit();
  e.snapshot = false;
  e.setModified = false;
  CommitEdit(doc, e, [&] { set.CurrentStyle = s; });
  return true;
}

QString StyleTabLabel(const Document& doc, int s) {
  if (s < 0 || s >= kMaxStyles) return QString();
  const QString& name = doc.prefs.styles.names[s];
  if (name.isEmpty()) return QStringLiteral("Style:%1").arg(s + 1);
  return QStringLiteral("%1:%2").arg(name).arg(s + 1);
}

}  // namespace core
