#include "core/undo_ring.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "core/document.h"
#include "core/edit_guard.h"
#include "core/primitive_table.h"
#include "core/render_lock.h"

namespace core {

UndoRing::UndoRing() = default;

void UndoRing::Reset() {
  m_oldest = m_newest = m_current = 0;
  m_scopeSnapshotTaken = false;
  for (DocumentState& s : m_slots) s = DocumentState();
}

void UndoRing::Store(const Document& doc, DocumentState& s) {
  std::copy(std::begin(doc.curves), std::end(doc.curves), std::begin(s.curves));
  s.modified = doc.modified;
  s.currentLayer = doc.currentLayer;
  s.prefs = doc.prefs;
  s.filePath = doc.filePath;
  // Fresh vectors sized to the layer count, so a slot holds no spare capacity from an
  // earlier, larger design.
  const size_t n = doc.layers.size();
  std::vector<LayerParams> layers;
  std::vector<uint8_t> reload;
  std::vector<std::shared_ptr<TextureEntry>> textures;
  layers.reserve(n);
  reload.reserve(n);
  textures.reserve(n);
  for (const auto& l : doc.layers) {
    layers.push_back(l->Params());
    reload.push_back(l->ImageSurface.Empty() ? 0 : 1);
    textures.push_back(l->EmbeddedTexture);
  }
  s.layers = std::move(layers);
  s.reloadImage = std::move(reload);
  s.embeddedTextures = std::move(textures);
}

namespace {

// Whether the frame geometry of `a` and `b` differs: the frame counts, oversampling,
// alignment, the current style or its output size.
bool GeometryDiffers(const Prefs& a, const Prefs& b) {
  return a.PreviewFrames != b.PreviewFrames || a.RenderFrames != b.RenderFrames ||
         a.OverSampling != b.OverSampling || a.AlignHorizontal != b.AlignHorizontal ||
         a.styles.Current() != b.styles.Current() || a.OutputSizeX() != b.OutputSizeX() ||
         a.OutputSizeY() != b.OutputSizeY();
}

}  // namespace

void UndoRing::Restore(Document& doc, DocumentState& s) {
  {
    EditGuard guard(doc);  // a running pass stops rather than holding the restore up
    doc.currentLayer = 0;
    // Only what differs from the state restored is rendered again: every layer when the
    // curves or the frame geometry differ, else the layers whose values (or visibility
    // in the current style) differ.
    const bool curvesChanged = !std::equal(std::begin(s.curves), std::end(s.curves), std::begin(doc.curves));
    const bool geometryChanged = GeometryDiffers(doc.prefs, s.prefs);
    const int before = doc.LayerCount();
    std::vector<int32_t> visibleBefore(static_cast<size_t>(before));
    for (int i = 0; i < before; ++i) visibleBefore[static_cast<size_t>(i)] = doc.Visible(i);
    std::copy(std::begin(s.curves), std::end(s.curves), std::begin(doc.curves));
    doc.SetModified(s.modified);
    Document::RestoreScope restoring(doc);
    const bool backgroundChanged = doc.prefs.BgFile != s.prefs.BgFile;
    doc.prefs = s.prefs;
    if (backgroundChanged && doc.reloadBackground) doc.reloadBackground(doc);
    doc.filePath = s.filePath;
    const int count = static_cast<int>(s.layers.size());
    // Keep the Layer objects that exist (their pictures stay loaded); add or drop the
    // difference. Visibility comes back with Prefs, so layers are added with keepFlags.
    while (doc.LayerCount() > count) doc.layers.pop_back();
    while (doc.LayerCount() < count) {
      auto layer = std::make_unique<Layer>();
      layer->document = &doc;
      layer->index = doc.LayerCount();
      doc.layers.push_back(std::move(layer));
    }
    for (int i = 0; i < count; ++i) {
      Layer& layer = *doc.layers[static_cast<size_t>(i)];
      const size_t k = static_cast<size_t>(i);
      // A name alone draws nothing; a solo mark changes which layers take part.
      const DirtyScope scope = i >= before || layer.EmbeddedTexture != s.embeddedTextures[k]
                                   ? DirtyScope::kLayer
                                   : DifferenceScope(layer.Params(), s.layers[k]);
      const bool differs = scope != DirtyScope::kNone;
      const bool pictureChanged = layer.PrimFile != s.layers[k].PrimFile;
      layer.Params() = s.layers[k];
      layer.EmbeddedTexture = s.embeddedTextures[k];
      if (differs) guard.MarkStale(scope, i);
      if (i < before && doc.Visible(i) != visibleBefore[k]) guard.MarkStale(DirtyScope::kEnable, i);
      // A picture is loaded again unless the layer holds the one its file names already.
      const bool pictureHeld = !layer.ImageSurface.Empty() && layer.ImageSurfacePrimFile == layer.PrimFile;
      if ((layer.Primitive == kPrimImage || s.reloadImage[k] || pictureChanged) &&
          (differs || !pictureHeld)) {
        s.reloadImage[k] = 0;
        // The Layer object at this place may hold another layer's picture now.
        layer.ImageSurface.Release();
        layer.ImageHasAlpha = 0;
        layer.PictureFrameWidth = layer.PictureFrameHeight = 0;
        if (doc.reloadLayerImage) doc.reloadLayerImage(doc, layer);
        guard.MarkStale(DirtyScope::kLayer, i);
      }
    }
    if (curvesChanged || geometryChanged) guard.MarkStale(DirtyScope::kAllLayers);
    doc.RecomputeDerivedSizes();
    doc.ComputeAllEnable();
    doc.currentLayer = s.currentLayer >= 0 && s.currentLayer <= count ? s.currentLayer : 0;
    guard.Post(Change::Of(ChangeKind::kTitle));
    guard.Post(Change::Of(ChangeKind::kPrefs));
    guard.Post(Change::Of(ChangeKind::kStyles));
    guard.Post(Change::Of(ChangeKind::kCurves));
    guard.Post(Change::Of(ChangeKind::kLayerArray));
    guard.Post(Change::Of(ChangeKind::kSelection));
  }
}

void UndoRing::CloseScope() {
  if (m_scopeDepth > 0 && --m_scopeDepth == 0) m_scopeSnapshotTaken = false;
}

void UndoRing::Snapshot(const Document& doc) {
  if (m_scopeDepth > 0) {
    if (m_scopeSnapshotTaken) return;
    m_scopeSnapshotTaken = true;
  }
  Store(doc, m_slots[static_cast<size_t>(m_current)]);
  m_current = (m_current + 1) % kUndoSlots;
  m_newest = m_current;
  if (m_current == m_oldest) m_oldest = (m_oldest + 1) % kUndoSlots;
}

bool UndoRing::Undo(Document& doc) {
  if (m_current == m_oldest) return false;
  // The scope's state is gone from the ring's top: its next edit snapshots again.
  m_scopeSnapshotTaken = false;
  Store(doc, m_slots[static_cast<size_t>(m_current)]);
  m_current = (m_current + kUndoSlots - 1) % kUndoSlots;
  Restore(doc, m_slots[static_cast<size_t>(m_current)]);
  return true;
}

bool UndoRing::Redo(Document& doc) {
  if (m_current == m_newest) return false;
  m_scopeSnapshotTaken = false;
  m_current = (m_current + 1) % kUndoSlots;
  Restore(doc, m_slots[static_cast<size_t>(m_current)]);
  return true;
}

size_t UndoRing::MemoryBytes() const {
  // Texts are implicitly shared between the slots and the live document; each distinct
  // text buffer is counted once.
  std::unordered_set<const QChar*> seen;
  size_t total = sizeof(*this);
  auto text = [&](const QString& s) {
    if (s.capacity() > 0 && seen.insert(s.constData()).second)
      total += static_cast<size_t>(s.capacity()) * sizeof(QChar);
  };
  for (const DocumentState& s : m_slots) {
    total += s.layers.capacity() * sizeof(LayerParams) + s.reloadImage.capacity() +
             s.embeddedTextures.capacity() * sizeof(std::shared_ptr<TextureEntry>);
    text(s.filePath);
    text(s.prefs.BgFile);
    for (const QString& n : s.prefs.styles.names) text(n);
    for (const LayerParams& p : s.layers) {
      text(p.Name);
      text(p.PrimText);
      text(p.PrimShape);
      text(p.PrimFont);
      text(p.PrimFile);
    }
  }
  return total;
}

}  // namespace core
