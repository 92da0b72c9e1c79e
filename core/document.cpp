#include "core/document.h"

#include <algorithm>

#include "core/language.h"
#include "core/notifier.h"
#include "core/prompt.h"
#include "core/undo_ring.h"

namespace core {

Document::Document() : m_undo(std::make_unique<UndoRing>()) {
  prefs.RecomputeDerived(viewMode);
}

Document::~Document() = default;

Layer* Document::LayerAt(int index0) {
  if (index0 < 0 || index0 >= LayerCount()) return nullptr;
  return layers[static_cast<size_t>(index0)].get();
}

const Layer* Document::LayerAt(int index0) const {
  if (index0 < 0 || index0 >= LayerCount()) return nullptr;
  return layers[static_cast<size_t>(index0)].get();
}

void Document::ReindexFrom(int index0) {
  for (int i = std::max(index0, 0); i < LayerCount(); ++i) layers[static_cast<size_t>(i)]->index = i;
}

Layer* Document::InsertLayerAt(int index0, bool keepFlags) {
  const int count = LayerCount();
  if (count >= kMaxLayers) {
    GetPrompt().Message(MessageText(QStringLiteral("CantAddLayer"), QStringLiteral("Can't add more layer")));
    return nullptr;
  }
  index0 = std::clamp(index0, 0, count);
  // Visibility columns of the later layers move one place toward the foreground.
  for (int s = 0; s < kMaxStyles; ++s) {
    int32_t* row = prefs.styles.visibility[s];
    std::copy_backward(row + index0, row + count, row + count + 1);
    if (!keepFlags) row[index0] = 1;
  }
  auto layer = std::make_unique<Layer>();
  layer->document = this;
  layer->RefreshHold = NewLayersHoldRefresh() ? 1 : 0;
  Layer* result = layer.get();
  layers.insert(layers.begin() + index0, std::move(layer));
  ReindexFrom(index0);
  return result;
}

void Document::RemoveLayerAt(int index0) {
  const int count = LayerCount();
  if (index0 < 0 || index0 >= count) return;
  for (int s = 0; s < kMaxStyles; ++s) {
    int32_t* row = prefs.styles.visibility[s];
    std::copy(row + index0 + 1, row + count, row + index0);
    row[count - 1] = 1;  // the freed position is a fresh one again
  }
  layers.erase(layers.begin() + index0);
  ReindexFrom(index0);
}

void Document::ClearLayers() {
  layers.clear();
  for (int s = 0; s < kMaxStyles; ++s)
    std::fill(std::begin(prefs.styles.visibility[s]), std::end(prefs.styles.visibility[s]), 1);
}

void Document::SwapLayers(int a, int b) {
  if (a == b || !LayerAt(a) || !LayerAt(b)) return;
  std::swap(layers[static_cast<size_t>(a)], layers[static_cast<size_t>(b)]);
  for (int s = 0; s < kMaxStyles; ++s)
    std::swap(prefs.styles.visibility[s][a], prefs.styles.visibility[s][b]);
  layers[static_cast<size_t>(a)]->index = a;
  layers[static_cast<size_t>(b)]->index = b;
}

int32_t& Document::Visible(int index0) {
  return prefs.styles.visibility[prefs.styles.Current()][std::clamp(index0, 0, kMaxLayers - 1)];
}

int32_t Document::Visible(int index0) const {
  return prefs.styles.visibility[prefs.styles.Current()][std::clamp(index0, 0, kMaxLayers - 1)];
}

void Document::ResetPrefs() {
  {
    RestoreScope restoring(*this);
    prefs.Reset(viewMode);
  }
  Post(Change::Of(ChangeKind::kStyles));
  Post(Change::Of(ChangeKind::kPrefs));
}

bool Document::AnySolo() const {
  return std::any_of(layers.begin(), layers.end(), [](const auto& l) { return l->VisibleSolo != 0; });
}

void Document::ComputeEnable(Layer& layer) const {
  if (layer.Primitive == kPrimNone || (layer.SourceBitmap.Empty() && layer.SourceDeferred == 0)) {
    layer.Enable = 0;
    return;
  }
  if (AnySolo())
    layer.Enable = layer.VisibleSolo != 0 ? 1 : 0;
  else
    layer.Enable = Visible(layer.index) != 0 ? 1 : 0;
}

void Document::ComputeAllEnable() {
  for (auto& l : layers) ComputeEnable(*l);
}

int Document::TestFrameIndex() const {
  const int64_t n = prefs.RenderFrames;
  if (n < 1) return 0;
  const int64_t p = std::clamp<int64_t>(TestPos, 0, kTestPosRange);
  return static_cast<int>((n - 1) * p / kTestPosRange);
}

void Document::NewDesign() {
  ClearLayers();
  ResetPrefs();
  for (int i = 0; i < 3; ++i) AppendLayer();
  palette.Reset();
  TestPos = 0;
  currentLayer = 1;
  filePath.clear();
  BgBitmap.Release();
  SetModified(false);
  Post(Change::Of(ChangeKind::kLayerArray));
  Post(Change::Of(ChangeKind::kSelection));
  Post(Change::Of(ChangeKind::kTitle));
}

void Document::SetModified(bool value) {
  if (value) ++m_modifications;
  if (modified == value) return;
  modified = value;
  Post(Change::Of(ChangeKind::kModified));
}

void Document::MarkAllDirty() {
  for (auto& l : layers) l->Dirty = 1;
}

void Document::RequestRender() {
  if (notifier) notifier->RequestRender();
}

Prompt& Document::GetPrompt() {
  static StderrPrompt fallback;  // stateless
  return prompt ? *prompt : fallback;
}

const LanguageTexts& Document::Language() const {
  return language ? *language : DefaultLanguage();
}

QString Document::MessageText(const QString& key, const QString& fallback) const {
  return Language().Text(QStringLiteral("Messages"), key, fallback);
}

std::unique_ptr<Document> CloneDocument(const Document& doc) {
  auto copy = std::make_unique<Document>();
  copy->viewMode = doc.viewMode;
  copy->fontList = doc.fontList;
  copy->modified = doc.modified;
  copy->prefs = doc.prefs;
  std::copy(std::begin(doc.curves), std::end(doc.curves), std::begin(copy->curves));
  copy->currentLayer = doc.currentLayer;
  copy->TestPos = doc.TestPos;
  copy->palette = doc.palette;
  copy->filePath = doc.filePath;
  copy->BgBitmap = doc.BgBitmap;
  copy->textures = doc.textures;
  copy->language = doc.language;
  copy->reloadLayerImage = doc.reloadLayerImage;
  copy->reloadBackground = doc.reloadBackground;
  copy->lastLayerBlock = doc.lastLayerBlock;
  copy->lastLayerTexture = doc.lastLayerTexture;
  copy->layers.reserve(doc.layers.size());
  for (const auto& from : doc.layers) {
    auto layer = std::make_unique<Layer>();
    layer->Params() = from->Params();
    layer->document = copy.get();
    layer->index = from->index;
    layer->SourceWidth = from->SourceWidth;
    layer->SourceHeight = from->SourceHeight;
    layer->ImageSurface = from->ImageSurface;
    layer->ImageHasAlpha = from->ImageHasAlpha;
    layer->PictureFrameWidth = from->PictureFrameWidth;
    layer->PictureFrameHeight = from->PictureFrameHeight;
    layer->EmbeddedTexture = from->EmbeddedTexture;
    layer->Enable = from->Enable;
    layer->RefreshHold = from->RefreshHold;
    layer->Dirty = 1;
    copy->layers.push_back(std::move(layer));
  }
  return copy;
}

}  // namespace core
