#pragma once
// The layer effect chain: one pass of a layer's source raster through layout (fit,
// rotation, offset, keep-direction, zoom), antialias threshold, masks, alpha, colour
// adjustment, lighting, drop shadow and inside shadow, blended onto a destination
// rectangle. It writes only into the destination and into buffers of its own.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/layer.h"
#include "render/effects/layer_frame_params.h"
#include "render/effects/matrix3.h"
#include "render/effects/pixel_rect.h"
#include "render/effects/render_settings.h"
#include "render/effects/sample_footprint.h"
#include "render/effects/sampling.h"

namespace render {

// The colours the colour adjustment gave, direct-mapped on the colour, for one set of
// adjustment values: a frame rendered after another with the same values starts with the
// colours the earlier one looked up.
struct AdjustedColours {
  int32_t brightness = 0, contrast = 0, saturation = 0, hue = 0;
  std::vector<uint32_t> keys, values;  // empty: nothing kept yet
};

// The chain's four working buffers, kept by a caller that renders many frames (one set
// per thread) so that each call reuses them instead of allocating and freeing them. They
// are cleared at the start of every call; nothing of one call reaches the next but the
// adjusted colours, which depend on nothing but the adjustment values and the colour.
struct EffectScratch {
  std::vector<uint32_t> layerWork, shadowShape, dropShadow, innerShadow;
  AdjustedColours colours;
  SampleFootprint footprint;
  // The fast chain's stages spread their rows over this many workers (while others are
  // free: a frame every other frame waits for); the pixels are the same for any count.
  int32_t threads = 1;
  // The pass's stop question (may be null): the fast chain's stages ask it every few rows
  // and throw PassStop::Stopped once it answers true (the buffers then hold nothing of use).
  const std::function<bool()>* stop = nullptr;
  std::vector<AdjustedColours> bandColours;  // a colour cache per worker of the bands
};

// What one pass leaves over a transparent frame: its pixels inside `rect` of the frame
// (every pixel outside is transparent, and so are some inside), rows `stride` apart from
// `pixels`, rect's top-left pixel. They live in the effect scratch until its next use.
// The colour bytes of its transparent pixels are not those ApplyLayerEffects gives (they
// show nowhere: composing and reducing ignore them).
struct LayerPixels {
  PixelRect rect;
  const uint32_t* pixels = nullptr;
  int32_t stride = 0;

  bool Empty() const { return rect.Empty(); }
  const uint32_t* Row(int32_t frameY) const {
    return pixels + static_cast<int64_t>(frameY - rect.y0) * stride;
  }
};

// The layout matrix that maps a destination position (pixel centre x + 0.5, y + 0.5) to
// a source position, for a W x H source and a w x h destination.
Matrix3 LayoutMatrix(const LayerFrameParams& p, bool keepDir, int32_t W, int32_t H, int32_t w, int32_t h);

// One pass of the chain from `source` into the w x h rectangle at dest (rows `stride`
// pixels apart). Throws std::bad_alloc when the working buffers cannot be had (a byte
// size beyond 32 bits counts as such); the render pass that called it ends there.
// `kernels` picks the fast kernels or the reference loops; the pixels are the same.
void ApplyLayerEffects(const core::Layer& layer, const SourceView& source, const LayerFrameParams& p,
                       uint32_t* dest, int32_t w, int32_t h, int32_t stride,
                       KernelChoice kernels = KernelChoice::kFast, EffectScratch* scratch = nullptr);

// The fast chain over a transparent w x h frame: what ApplyLayerEffects would leave on a
// destination that is all transparent, where it is not transparent. Its stages run only
// over the part of the frame the layer's sampled pixels and its drop shadow can reach.
// Throws std::bad_alloc as ApplyLayerEffects does.
LayerPixels ApplyLayerEffectsOverTransparency(const core::Layer& layer, const SourceView& source,
                                              const LayerFrameParams& p, int32_t w, int32_t h,
                                              EffectScratch& scratch);

// The same with the layer's own SourceBitmap as source.
void ApplyLayerEffects(const core::Layer& layer, const LayerFrameParams& p, uint32_t* dest, int32_t w,
                       int32_t h, int32_t stride);

}  // namespace render
