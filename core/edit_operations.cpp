#include "core/edit_operations.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "core/clipboard.h"
#include "core/document.h"
#include "core/layer_clipboard.h"
#include "core/layer_fields.h"
#include "core/notifier.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "core/undo_ring.h"

namespace core {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The end of every changing operation: modified, notifications, then the render request
// (outside the lock).
void Finish(Document& doc, bool listChanged, int changedIndex = -1) {
  doc.SetModified(true);
  if (doc.notifier) {
    if (listChanged) doc.notifier->LayerListChanged();
    if (changedIndex >= 0) doc.notifier->LayerChanged(changedIndex);
  }
  doc.RequestRender();
}

bool Refuse(Document& doc) {
  doc.GetPrompt().Message(
      doc.MessageText(QStringLiteral("CantAddLayer"), QStringLiteral("Can't add more layer")));
  return false;
}

// Index for a new layer: the current layer's place, or the first place.
int InsertIndex(const Document& doc) {
  const int current = doc.currentLayer >= 1 && doc.currentLayer <= doc.LayerCount() ? doc.currentLayer : 1;
  return current - 1;
}

QByteArray CopyBlock(Document& doc) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return {};
  QByteArray block = BuildLayerBlock(doc, layer->index);
  doc.lastLayerBlock = block;
  doc.lastLayerTexture = layer->EmbeddedTexture;
  doc.GetClipboard().SetLayerBlock(block);
  return block;
}

// The block to paste: the clipboard's when it holds a valid one, else the last copied.
std::optional<LayerBlock> ReadBlock(Document& doc) {
  if (std::optional<QByteArray> bytes = doc.GetClipboard().LayerBlock()) {
    if (std::optional<LayerBlock> block = ParseLayerBlock(*bytes)) return block;
  }
  return ParseLayerBlock(doc.lastLayerBlock);
}

void CopyImage(Layer& dst, const LayerBlock& src) {
  if (src.hasImage) {
    dst.ImageSurface = src.image;
    dst.PictureFrameWidth = src.pictureFrameWidth;
    dst.PictureFrameHeight = src.pictureFrameHeight;
    dst.ImageHasAlpha = src.imageHasAlpha;
  } else {
    dst.ImageSurface.Release();
    dst.PictureFrameWidth = dst.PictureFrameHeight = 0;
    dst.ImageHasAlpha = 0;
  }
}

void CopyTexture(Document& doc, Layer& dst, const LayerParams& src) {
  if (src.TextureIndex < 0) dst.EmbeddedTexture = doc.lastLayerTexture;
}

enum class PasteWhat { All, Effects, Primitive, Colour };

void ApplyBlock(Document& doc, Layer& layer, const LayerBlock& block, PasteWhat what) {
  switch (what) {
    case PasteWhat::All:
      layer.Params() = block.params;
      for (int s = 0; s < kMaxStyles; ++s) doc.prefs.styles.visibility[s][layer.index] = block.visibility[s];
      CopyImage(layer, block);
      CopyTexture(doc, layer, block.params);
      break;
    case PasteWhat::Effects:
      CopyEffectParams(layer, block.params);
      break;
    case PasteWhat::Primitive:
      CopyPrimitiveParams(layer, block.params);
      CopyImage(layer, block);
      CopyTexture(doc, layer, block.params);
      if (layer.Primitive == kPrimImage && doc.reloadLayerImage) doc.reloadLayerImage(doc, layer);
      break;
    case PasteWhat::Colour:
      CopyColourParams(layer, block.params);
      break;
  }
  layer.Dirty = 1;
}

bool Paste(Document& doc, PasteWhat what) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return false;
  const std::optional<LayerBlock> block = ReadBlock(doc);
  if (!block) return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    ApplyBlock(doc, *layer, *block, what);
    doc.ComputeAllEnable();
  }
  Finish(doc, false, layer->index);
  return true;
}

}  // namespace

bool InsertLayer(Document& doc) {
  if (doc.LayerCount() >= kMaxLayers) return Refuse(doc);
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    const int index0 = InsertIndex(doc);
    doc.InsertLayerAt(index0);
    doc.currentLayer = index0 + 1;
  }
  Finish(doc, true);
  return true;
}

bool DuplicateLayer(Document& doc) {
  if (!doc.CurrentLayer()) return false;
  if (doc.LayerCount() >= kMaxLayers) return Refuse(doc);
  doc.Undo().Snapshot(doc);
  const std::optional<LayerBlock> block = ParseLayerBlock(CopyBlock(doc));
  {
    Lock lock(RenderLock(doc));
    const int index0 = InsertIndex(doc);
    Layer* layer = doc.InsertLayerAt(index0);
    doc.currentLayer = index0 + 1;
    if (layer && block) ApplyBlock(doc, *layer, *block, PasteWhat::All);
  }
  Finish(doc, true);
  return true;
}

bool DeleteLayer(Document& doc, bool ask) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return false;
  if (ask && !doc.GetPrompt().Question(
                 doc.MessageText(QStringLiteral("DelLayer"), QStringLiteral("Delete Layer. Are you sure?"))))
    return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    const int index0 = layer->index;
    doc.RemoveLayerAt(index0);
    doc.currentLayer = std::min(index0 + 1, doc.LayerCount());
    doc.MarkAllDirty();
  }
  Finish(doc, true);
  return true;
}

bool MoveLayerTo(Document& doc, int k) {
  const int from = doc.currentLayer;
  if (!doc.CurrentLayer() || k == from || k < 1 || k > doc.LayerCount()) return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    const int step = k > from ? 1 : -1;
    for (int at = from; at != k; at += step) doc.SwapLayers(at - 1, at - 1 + step);
    doc.currentLayer = k;
    doc.LayerByNumber(k)->Dirty = 1;
  }
  Finish(doc, true);
  return true;
}

bool MoveLayerUp(Document& doc) {
  return MoveLayerTo(doc, doc.currentLayer + 1);
}
bool MoveLayerDown(Document& doc) {
  return MoveLayerTo(doc, doc.currentLayer - 1);
}

bool ToggleVisible(Document& doc) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    int32_t& v = doc.Visible(layer->index);
    v = v != 0 ? 0 : 1;
    layer->Dirty = 1;
    doc.ComputeAllEnable();
  }
  Finish(doc, false, layer->index);
  return true;
}

bool ToggleSolo(Document& doc) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    layer->VisibleSolo = layer->VisibleSolo != 0 ? 0 : 1;
    layer->Dirty = 1;
    doc.ComputeAllEnable();
  }
  Finish(doc, false, layer->index);
  return true;
}

bool RenameLayer(Document& doc, const QString& name) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    layer->Name = CutToCapacity(name, kLayerNameCapacity);
  }
  doc.SetModified(true);
  if (doc.notifier) doc.notifier->LayerChanged(layer->index);
  return true;
}

bool CopyLayer(Document& doc) {
  return !CopyBlock(doc).isEmpty();
}

bool PasteLayer(Document& doc) {
  return Paste(doc, PasteWhat::All);
}
bool PasteEffects(Document& doc) {
  return Paste(doc, PasteWhat::Effects);
}
bool PastePrimitive(Document& doc) {
  return Paste(doc, PasteWhat::Primitive);
}
bool PastePrimitiveColor(Document& doc) {
  return Paste(doc, PasteWhat::Colour);
}

bool NewDocument(Document& doc) {
  if (doc.modified && !doc.GetPrompt().Question(doc.MessageText(
                          QStringLiteral("NotSaved"), QStringLiteral("File Not Saved. Are you sure?"))))
    return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    doc.NewDesign();
  }
  doc.RequestRender();
  return true;
}

bool SetCurvePoints(Document& doc, int curve, const AnimCurve& edited) {
  if (curve < 1 || curve >= kCurveCount) return false;
  doc.Undo().Snapshot(doc);
  {
    Lock lock(RenderLock(doc));
    AnimCurve& c = doc.curves[curve];
    std::copy(std::begin(edited.T), std::end(edited.T), std::begin(c.T));
    std::copy(std::begin(edited.L), std::end(edited.L), std::begin(c.L));
    c.T[0] = 0;
    c.T[5] = 100;
    doc.MarkAllDirty();
  }
  Finish(doc, false);
  return true;
}

void CopyEffectParams(LayerParams& d, const LayerParams& s) {
  CopyFieldGroups(d, s, [](PasteGroup g) {
    return g == PasteGroup::kLayout || g == PasteGroup::kColors || g == PasteGroup::kMask ||
           g == PasteGroup::kLighting;
  });
}

void CopyPrimitiveParams(LayerParams& d, const LayerParams& s) {
  CopyFieldGroups(d, s, [](PasteGroup g) { return g == PasteGroup::kPrimitive || g == PasteGroup::kColour; });
}

void CopyColourParams(LayerParams& d, const LayerParams& s) {
  CopyFieldGroups(d, s, [](PasteGroup g) { return g == PasteGroup::kColour; });
}

}  // namespace core
