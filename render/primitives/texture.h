#pragma once
// Texture height maps and the sampler that perturbs the brightness of shaded faces.
#include <memory>

#include "core/texture_entry.h"

namespace core {
struct Layer;
}  // namespace core

namespace render {

// Decodes the entry's file into its height map, once per entry even when several threads
// call at the same time (std::call_once on the entry's flag). Each pixel (A, R, G, B) gives
// A * (6G + 3R + B) / 2550 (integer division), 0..255. A file that cannot be decoded, or
// whose picture is unreasonably large, leaves the entry loaded with size 0 x 0.
void LoadTextureHeights(core::TextureEntry& entry);

// The height 0..255 at pixel offset (x, y) from the raster centre, the texture tiled and
// scaled by zoom percent. Zoom 0 and an entry of size 0 give 128 (no effect). Loads the
// height map on first use.
int SampleTexture(core::TextureEntry& entry, float x, float y, int zoom);

// A layer's texture resolved once per render so the per-pixel loop only samples: the
// entry (already loaded), depth (PrimTexture) and zoom (PrimTexZoom).
struct LayerTexture {
  const core::TextureEntry* entry = nullptr;  // null or 0 x 0: no texture
  std::shared_ptr<core::TextureEntry> keep;   // keeps the entry alive during the render
  int depth = 0;
  int zoom = 100;

  bool Active() const { return entry != nullptr && entry->Width > 0 && entry->Height > 0 && depth != 0; }
  // (SampleTexture - 128) * depth / 100, integer division; 0 without a texture.
  int Offset(float x, float y) const;
};

// The layer's texture: the entry of `list` at the layer's texture index when that index
// is >= 0, else the layer's own embedded texture (which may be absent). The form without
// a list uses the texture list of the layer's document.
std::shared_ptr<core::TextureEntry> LayerTextureEntry(const core::Layer& layer,
                                                      const core::TextureList* list);
std::shared_ptr<core::TextureEntry> LayerTextureEntry(const core::Layer& layer);

// Resolves and loads the layer's texture for one render (depth and zoom from the layer).
LayerTexture ResolveLayerTexture(const core::Layer& layer, const core::TextureList* list);

// The brightness offset shaded primitives add at (x, y) from the raster centre:
// (SampleTexture - 128) * PrimTexture / 100 when the layer has a texture, else 0.
int TextureOffset(const core::Layer& layer, float x, float y);

}  // namespace render
