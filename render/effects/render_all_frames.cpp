#include "render/effects/render_all_frames.h"

#include "core/document.h"
#include "render/effects/frame_geometry.h"
#include "render/effects/layer_frame.h"
#include "render/primitives/render_primitive.h"

namespace render {

void RenderLayerStripFrame(const core::Prefs& prefs, core::Layer& layer, int32_t frame,
                           core::LayerBitmap* scratch) {
  core::LayerBitmap& strip = layer.StripBitmap;
  if (strip.Empty() || frame < 0 || frame >= prefs.FrameCount) return;
  const int32_t w = prefs.WorkFrameWidth;
  const int32_t h = prefs.WorkFrameHeight;
  const FrameOrigin o = FrameOriginOf(prefs, frame);
  // The frame must lie inside the strip; a strip from another geometry is not written.
  if (w <= 0 || h <= 0 || o.x < 0 || o.y < 0 || static_cast<int64_t>(o.x) + w > strip.width ||
      static_cast<int64_t>(o.y) + h > strip.height) {
    return;
  }
  uint32_t* dest = strip.pixels.data() + static_cast<int64_t>(o.y) * strip.width + o.x;
  RenderLayerFrame(layer, dest, w, h, strip.width, frame, prefs.FrameCount, false, false, scratch);
}

void RenderLayerStrip(const core::Prefs& prefs, core::Layer& layer, int32_t frameIndex) {
  if (layer.Enable == 0 || layer.StripBitmap.Empty()) return;
  layer.StripBitmap.Fill(0);
  if (frameIndex >= 0) {
    RenderLayerStripFrame(prefs, layer, frameIndex);
    return;
  }
  for (int32_t f = 0; f < prefs.FrameCount; ++f) RenderLayerStripFrame(prefs, layer, f);
}

void RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex) {
  if (out.OutputStrip.Empty()) return;
  for (const auto& layer : doc.layers) {
    if (layer->Dirty == 0) continue;
    layer->Dirty = 0;
    try {
      RenderPrimitive(*layer, 0, 0);
      RenderLayerStrip(doc.prefs, *layer, frameIndex);
    } catch (...) {
      // A pass that fails leaves this layer to be rendered again by the next one.
      layer->Dirty = 1;
      throw;
    }
  }
  ComposeLayers(doc, out, opaqueBackground);
}

}  // namespace render
