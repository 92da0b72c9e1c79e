#include "core/edit_operations.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "core/clipboard.h"
#include "core/document.h"
#include "core/edit_commit.h"
#include "core/layer_clipboard.h"
#include "core/layer_fields.h"
#include "core/notifier.h"
#include "core/primitive_table.h"
#include "core/prompt.h"
#include "core/render_lock.h"
#include "core/text_value.h"
#include "core/undo_ring.h"

namespace core {

namespace {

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
  EditEffect e;
  e.dirty = DirtyScope::kEnable;
  e.layerIndex = layer->index;
  CommitEdit(doc, e, [&] { ApplyBlock(doc, *layer, *block, what); });
  return true;
}

}  // namespace

bool InsertLayer(Document& doc, bool snapshot) {
  if (doc.LayerCount() >= kMaxLayers) return Refuse(doc);
  EditEffect e;
  e.snapshot = snapshot;
  e.listChanged = true;
  CommitEdit(doc, e, [&] {
    const int index0 = InsertIndex(doc);
    doc.InsertLayerAt(index0);
    doc.currentLayer = index0 + 1;
  });
  return true;
}

bool DuplicateLayer(Document& doc) {
  if (!doc.CurrentLayer()) return false;
  if (doc.LayerCount() >= kMaxLayers) return Refuse(doc);
  EditEffect e;
  e.listChanged = true;
  e.dirty = DirtyScope::kEnable;
  CommitEdit(doc, e, [&] {
    const std::optional<LayerBlock> block = ParseLayerBlock(CopyBlock(doc));
    const int index0 = InsertIndex(doc);
    Layer* layer = doc.InsertLayerAt(index0);
    doc.currentLayer = index0 + 1;
    if (layer && block) ApplyBlock(doc, *layer, *block, PasteWhat::All);
  });
  return true;
}

bool DeleteLayer(Document& doc, bool ask) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return false;
  if (ask && !doc.GetPrompt().Question(
                 doc.MessageText(QStringLiteral("DelLayer"), QStringLiteral("Delete Layer. Are you sure?"))))
    return false;
  EditEffect e;
  e.dirty = DirtyScope::kAllLayers;
  e.listChanged = true;
  CommitEdit(doc, e, [&] {
    const int index0 = layer->index;
    doc.RemoveLayerAt(index0);
    doc.currentLayer = std::min(index0 + 1, doc.LayerCount());
  });
  return true;
}

bool MoveLayer(Document& doc, int from, int to) {
  if (!doc.LayerByNumber(from) || to == from || to < 1 || to > doc.LayerCount()) return false;
  EditEffect e;
  e.dirty = DirtyScope::kEnable;
  e.layerIndex = to - 1;
  e.listChanged = true;
  CommitEdit(doc, e, [&] {
    Layer* selected = doc.CurrentLayer();
    const int step = to > from ? 1 : -1;
    for (int at = from; at != to; at += step) doc.SwapLayers(at - 1, at - 1 + step);
    // The selection stays on the layer it was on.
    doc.currentLayer = selected ? selected->index + 1 : 0;
  });
  return true;
}

bool MoveLayerTo(Document& doc, int k) {
  const int from = doc.currentLayer;
  if (!doc.CurrentLayer()) return false;
  return MoveLayer(doc, from, k);
}

bool MoveLayerUp(Document& doc) {
  return MoveLayerTo(doc, doc.currentLayer + 1);
}
bool MoveLayerDown(Document& doc) {
  return MoveLayerTo(doc, doc.currentLayer - 1);
}

bool ToggleVisibleAt(Document& doc, int number) {
  Layer* layer = doc.LayerByNumber(number);
  if (!layer) return false;
  EditEffect e;
  e.dirty = DirtyScope::kEnable;
  e.layerIndex = layer->index;
  CommitEdit(doc, e, [&] {
    int32_t& v = doc.Visible(layer->index);
    v = v != 0 ? 0 : 1;
  });
  return true;
}

bool ToggleSoloAt(Document& doc, int number) {
  Layer* layer = doc.LayerByNumber(number);
  if (!layer) return false;
  EditEffect e;
  // A solo mark decides over every other layer, so all of them are composed anew.
  e.dirty = DirtyScope::kEnable;
  e.layerIndex = layer->index;
  CommitEdit(doc, e, [&] { layer->VisibleSolo = layer->VisibleSolo != 0 ? 0 : 1; });
  return true;
}

bool ToggleVisible(Document& doc) {
  return ToggleVisibleAt(doc, doc.currentLayer);
}

bool ToggleSolo(Document& doc) {
  return ToggleSoloAt(doc, doc.currentLayer);
}

bool RenameLayer(Document& doc, const QString& name) {
  Layer* layer = doc.CurrentLayer();
  if (!layer) return false;
  EditEffect e;
  e.dirty = DirtyScope::kNone;
  e.layerIndex = layer->index;
  CommitEdit(doc, e, [&] { layer->Name = CutToCapacity(CleanTextValue(name), kLayerNameCapacity); });
  return true;
}

bool CopyLayer(Document& doc) {
  return !CopyBlock(doc).isEmpty();
}

bool PasteLayer(Document& doc) {
  return Paste(doc, PasteWhat::All);
}
bool PasteAsNewLayer(Document& doc) {
  const std::optional<LayerBlock> block = ReadBlock(doc);
  if (!block) return false;
  if (doc.LayerCount() >= kMaxLayers) return Refuse(doc);
  EditEffect e;
  e.listChanged = true;
  e.dirty = DirtyScope::kEnable;
  CommitEdit(doc, e, [&] {
    const bool layerCurrent = doc.currentLayer >= 1 && doc.currentLayer <= doc.LayerCount();
    const int index0 = layerCurrent ? doc.currentLayer : doc.LayerCount();
    Layer* layer = doc.InsertLayerAt(index0);
    doc.currentLayer = index0 + 1;
    if (layer) ApplyBlock(doc, *layer, *block, PasteWhat::All);
  });
  return true;
}

bool CutLayer(Document& doc) {
  if (!doc.CurrentLayer() || CopyBlock(doc).isEmpty()) return false;
  return DeleteLayer(doc, false);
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

bool NewDocument(Document& doc, bool askIfModified) {
  if (askIfModified && doc.modified &&
      !doc.GetPrompt().Question(
          doc.MessageText(QStringLiteral("NotSaved"), QStringLiteral("File Not Saved. Are you sure?"))))
    return false;
  EditEffect e;
  e.dirty = DirtyScope::kAllLayers;
  e.setModified = false;  // a new design is not modified
  CommitEdit(doc, e, [&] { doc.NewDesign(); });
  return true;
}

bool SetCurvePoints(Document& doc, int curve, const AnimCurve& edited) {
  if (curve < 1 || curve >= kCurveCount) return false;
  EditEffect e;
  e.dirty = DirtyScope::kAllLayers;
  e.curvesChanged = true;
  CommitEdit(doc, e, [&] {
    AnimCurve& c = doc.curves[curve];
    std::copy(std::begin(edited.T), std::end(edited.T), std::begin(c.T));
    std::copy(std::begin(edited.L), std::end(edited.L), std::begin(c.L));
    c.T[0] = 0;
    c.T[5] = 100;
  });
  return true;
}

bool SetCurveStepReso(Document& doc, int curve, int stepReso) {
  if (curve < 1 || curve >= kCurveCount) return false;
  stepReso = std::clamp(stepReso, 0, 200);
  if (doc.curves[curve].StepReso == stepReso) return false;
  EditEffect e;
  e.dirty = DirtyScope::kAllLayers;
  e.curvesChanged = true;
  CommitEdit(doc, e, [&] { doc.curves[curve].StepReso = stepReso; });
  return true;
}

bool ApplyPrefsLimits(Document& doc) {
  const Prefs& p = doc.prefs;
  auto within = [](int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); };
  const int32_t x = within(p.OutputSizeX(), 1, 1000);
  const int32_t y = within(p.OutputSizeY(), 1, 1000);
  const int32_t preview = within(p.PreviewFrames, 1, 1000);
  const int32_t render = std::max(p.RenderFrames, 1);
  const int32_t over = within(p.OverSampling, 0, 2);
  const int32_t align = within(p.AlignHorizontal, 0, 1);
  const bool changes = x != p.OutputSizeX() || y != p.OutputSizeY() || preview != p.PreviewFrames ||
                       render != p.RenderFrames || over != p.OverSampling || align != p.AlignHorizontal;
  EditEffect e;
  e.dirty = DirtyScope::kAllLayers;
  e.prefsChanged = true;
  e.snapshot = changes;
  CommitEdit(doc, e, [&] {
    Prefs& w = doc.prefs;
    w.OutputSizeX() = x;
    w.OutputSizeY() = y;
    w.PreviewFrames = preview;
    w.RenderFrames = render;
    w.OverSampling = over;
    w.AlignHorizontal = align;
  });
  return changes;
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
