#include "render/effects/compose_layers.h"

#include "core/document.h"
#include "render/effects/blend_over.h"
#include "render/effects/display_strip.h"

namespace render {

uint32_t BackgroundPixel(int32_t r, int32_t g, int32_t b) {
  return 0xFF000000u | (static_cast<uint32_t>(r) & 0xFFu) << 16 | (static_cast<uint32_t>(g) & 0xFFu) << 8 |
         (static_cast<uint32_t>(b) & 0xFFu);
}

void ComposeOver(uint32_t* dst, const uint32_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    const uint32_t sa = s >> 24;
    const uint32_t d = dst[i];
    const uint32_t da = d >> 24;
    if (sa == 255 || da == 0) {
      dst[i] = s;
    } else if (sa != 0) {
      dst[i] = BlendOver(d, s, da, sa);
    }
  }
}

void ComposeLayers(core::Document& doc, OutputBuffers& out, bool opaqueBackground) {
  core::LayerBitmap& strip = out.OutputStrip;
  if (strip.Empty()) return;
  const core::Prefs& p = doc.prefs;
  strip.Fill(opaqueBackground ? BackgroundPixel(p.BkColorR, p.BkColorG, p.BkColorB) : 0u);
  for (const auto& layer : doc.layers) {
    if (layer->Enable == 0 || layer->StripBitmap.Empty()) continue;
    if (layer->StripBitmap.width != strip.width || layer->StripBitmap.height != strip.height) continue;
    ComposeOver(strip.pixels.data(), layer->StripBitmap.pixels.data(), strip.pixels.size());
  }
  if (out.DisplayStrip.width == strip.width && out.DisplayStrip.height == strip.height) {
    WriteDisplayStrip(out.DisplayStrip.pixels.data(), strip.pixels.data(), strip.pixels.size());
  }
}

}  // namespace render
