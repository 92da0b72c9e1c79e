#include "render/primitives/texture.h"

#include "storage/image_io.h"

#include <algorithm>
#include <cstdint>

#include "core/document.h"
#include "core/layer.h"
#include "render/primitives/primitive_helpers.h"
#include "render/primitives/texture_list.h"

namespace render {
namespace {

// Larger pictures are refused rather than decoded: textures are small tiles.
constexpr int64_t kMaxTexturePixels = int64_t{8192} * 8192;

void DecodeHeights(core::TextureEntry& entry) {
  entry.Width = 0;
  entry.Height = 0;
  entry.Heights.clear();
  // The picture reader every other picture goes through: its allocation limit, and the
  // alpha rule of 32-bit BMPs (embedded textures are extracted as BMPs).
  storage::DecodedImage decoded;
  if (!storage::DecodeImageFile(entry.Path, decoded)) return;
  const core::LayerBitmap& image = decoded.bitmap;
  if (image.Empty() || int64_t{image.width} * image.height > kMaxTexturePixels) return;
  const int w = image.width, h = image.height;
  std::vector<uint32_t> heights;
  try {
    heights.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = image.Row(y);
    uint32_t* out = heights.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      out[x] = a * (6 * g + 3 * r + b) / 2550;
    }
  }
  entry.Heights = std::move(heights);
  entry.Width = w;
  entry.Height = h;
}

// SampleTexture over an entry whose height map is already loaded.
int SampleLoaded(const core::TextureEntry& entry, float x, float y, int zoom) {
  if (zoom == 0 || entry.Width <= 0 || entry.Height <= 0) return 128;
  const int64_t w = entry.Width, h = entry.Height;
  int64_t u = TruncToInt(x * 100 / static_cast<float>(zoom) + static_cast<float>(entry.Width / 2));
  int64_t v = TruncToInt(y * 100 / static_cast<float>(zoom) + static_cast<float>(entry.Height / 2));
  // Adding the size until non-negative and then taking the remainder is a floored modulo.
  u = ((u % w) + w) % w;
  v = ((v % h) + h) % h;
  return static_cast<int>(entry.Heights[static_cast<size_t>(v * w + u)]);
}

}  // namespace

void LoadTextureHeights(core::TextureEntry& entry) {
  std::call_once(entry.loadOnce, [&entry] {
    // An entry whose height map was filled in directly (a texture kept inside a document)
    // is already loaded and has nothing to decode.
    if (!entry.Loaded) DecodeHeights(entry);
    entry.Loaded = true;
  });
}

int SampleTexture(core::TextureEntry& entry, float x, float y, int zoom) {
  if (zoom == 0) return 128;
  LoadTextureHeights(entry);
  return SampleLoaded(entry, x, y, zoom);
}

int LayerTexture::Offset(float x, float y) const {
  if (!Active()) return 0;
  return PercentOf(SampleLoaded(*entry, x, y, zoom) - 128, depth);
}

std::shared_ptr<core::TextureEntry> LayerTextureEntry(const core::Layer& layer,
                                                      const core::TextureList* list) {
  if (layer.TextureIndex < 0) return layer.EmbeddedTexture;
  if (list == nullptr) return nullptr;
  return TextureByIndex(*list, layer.TextureIndex);
}

std::shared_ptr<core::TextureEntry> LayerTextureEntry(const core::Layer& layer) {
  const core::TextureList* list =
      layer.document != nullptr && layer.document->textures ? layer.document->textures.get() : nullptr;
  return LayerTextureEntry(layer, list);
}

LayerTexture ResolveLayerTexture(const core::Layer& layer, const core::TextureList* list) {
  LayerTexture t;
  t.depth = layer.PrimTexture;
  t.zoom = layer.PrimTexZoom;
  // Depth 0 or zoom 0 can only give offset 0: the file need not even be decoded.
  if (t.depth == 0 || t.zoom == 0) return t;
  t.keep = LayerTextureEntry(layer, list);
  if (t.keep) {
    LoadTextureHeights(*t.keep);
    t.entry = t.keep.get();
  }
  return t;
}

int TextureOffset(const core::Layer& layer, float x, float y) {
  if (layer.PrimTexture == 0 || layer.PrimTexZoom == 0) return 0;
  const std::shared_ptr<core::TextureEntry> entry = LayerTextureEntry(layer);
  if (!entry) return 0;
  return PercentOf(SampleTexture(*entry, x, y, layer.PrimTexZoom) - 128, layer.PrimTexture);
}

}  // namespace render
