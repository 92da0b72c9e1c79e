#include "render/effects/peek_frame.h"

#include <algorithm>
#include <vector>

#include "core/document.h"
#include "render/effects/compose_layers.h"
#include "render/effects/display_strip.h"
#include "render/effects/downsample.h"
#include "render/effects/frame_geometry.h"
#include "render/primitives/render_primitive.h"

namespace render {

std::shared_ptr<const PublishedFrame> RenderPeekFrame(core::Document& doc, int32_t frame, uint64_t generation,
                                                      const RenderSettings& settings, RenderScratch& scratch,
                                                      FinishedFrames& finished) {
  const core::Prefs& p = doc.prefs;
  const int32_t fw = p.WorkFrameWidth, fh = p.WorkFrameHeight;
  if (p.FrameCount <= 0 || fw <= 0 || fh <= 0) return nullptr;
  frame = std::clamp(frame, 0, p.FrameCount - 1);
  const auto stopped = [&settings] { return settings.stop && settings.stop(); };

  std::vector<core::Layer*> dirty, draw;
  for (const auto& layer : doc.layers)
    if (layer->Dirty != 0) dirty.push_back(layer.get());
  if (dirty.empty()) return nullptr;
  for (core::Layer* layer : dirty)
    if (!KeepsPrimitive(doc, *layer)) draw.push_back(layer);
  RenderPrimitives(draw, ResolveThreadCount(settings), settings.stop);
  if (stopped()) return nullptr;  // the layers keep their marks: the pass draws them
  for (core::Layer* layer : dirty) {
    layer->Dirty = kDirtyFramesOnly;
    doc.ComputeEnable(*layer);
    if (layer->SourceBitmap.Empty()) layer->Enable = 0;
    finished.Forget(layer);
  }

  // The frame of each layer drawn, at its place in the strip.
  if (scratch.rasters.empty()) scratch.rasters.resize(1);
  if (scratch.effects.empty()) scratch.effects.resize(1);
  const int64_t at = FrameOffset(p, frame);
  for (core::Layer* layer : dirty) {
    core::LayerBitmap& strip = layer->StripBitmap;
    if (layer->Enable == 0 || strip.width != p.WorkStripWidth || strip.height != p.WorkStripHeight) continue;
    if (stopped()) return nullptr;
    for (int32_t y = 0; y < fh; ++y) std::fill_n(strip.pixels.data() + at + int64_t{y} * strip.width, fw, 0u);
    RenderLayerStripFrame(p, *layer, frame, &scratch.rasters[0], settings.kernels, &scratch.effects[0]);
  }

  // Composed as the pass composes the strip: over transparency, layer after layer.
  core::LayerBitmap work;
  if (!work.Allocate(fw, fh)) return nullptr;
  for (const auto& layer : doc.layers) {
    const core::LayerBitmap& strip = layer->StripBitmap;
    if (layer->Enable == 0 || strip.width != p.WorkStripWidth || strip.height != p.WorkStripHeight) continue;
    for (int32_t y = 0; y < fh; ++y)
      ComposeOver(work.pixels.data() + int64_t{y} * fw, strip.pixels.data() + at + int64_t{y} * strip.width,
                  static_cast<size_t>(fw));
  }
  auto out = std::make_shared<PublishedFrame>();
  const int32_t f = 1 << std::clamp(p.OverSampling, 0, 2);
  out->pixels = DownsampleRect(work, 0, 0, fw, fh, f, 1, settings.stop);
  if (out->pixels.Empty()) return nullptr;
  WriteDisplayStrip(out->pixels.pixels.data(), out->pixels.pixels.data(), out->pixels.pixels.size());
  out->frameWidth = out->pixels.width;
  out->frameHeight = out->pixels.height;
  out->frames = 1;
  out->horizontal = p.AlignHorizontal == 1;
  out->firstFrame = frame;
  out->sequenceFrames = p.FrameCount;
  out->viewMode = doc.viewMode;
  out->generation = generation;
  out->peek = true;
  return out;
}

}  // namespace render
