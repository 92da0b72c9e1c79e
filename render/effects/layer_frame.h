#pragma once
// The per-layer frame driver: whether the layer takes part in a frame (frame mask), how
// many passes it draws (Unfold, AnimStep), the per-pass re-rasterisation of frame-
// dependent primitives (Image, Text), the evaluation of every animated parameter and the
// call of the effect chain.
#include <cstdint>
#include <vector>

#include "core/anim.h"
#include "core/layer.h"
#include "render/effects/alpha_bounds.h"
#include "render/effects/layer_effects.h"
#include "render/effects/layer_frame_params.h"
#include "render/effects/render_settings.h"

namespace render {

// Passes of one frame: indices firstIndex .. firstIndex + passes - 1, each evaluated as
// step `index` of `passCount`.
struct PassPlan {
  int32_t firstIndex = 0;
  int32_t passes = 1;
  int32_t passCount = 1;
};

// Unfold draws every step of the animation into the frame. This many at most: a larger
// AnimStep (only possible from a hand-made document) would keep the renderer busy for
// hours; the passes beyond it are not drawn.
constexpr int32_t kMaxUnfoldPasses = 1000;

// Frame mask: false when UseFMask is set and frame position 100 * frame / (count - 1)
// (single precision, 0 when count <= 1) lies outside FMaskStart..FMaskStop (inclusive).
bool FrameMaskShows(const core::LayerParams& layer, int32_t frame, int32_t count);

PassPlan PlanPasses(const core::LayerParams& layer, int32_t frame, int32_t count);

// All values of pass `index` of `passCount`: the first values when passCount < 2, else
// each animated group along its curve; angle in radians (double), hue in 1536ths of a
// turn made non-negative, zoom Y = zoom X unless ZoomXYSepa, fit flag set.
LayerFrameParams EvaluateLayerParams(const core::LayerParams& layer, const core::AnimCurve* curves,
                                     int32_t index, int32_t passCount);

// What a caller's scratch raster holds after an Image pass: that layer's picture frame
// `picture` (see ImageFrameIndex). A later pass of the same layer that shows the same
// picture frame finds it drawn already.
struct ScratchContent {
  const core::Layer* layer = nullptr;
  int32_t picture = -1;
  AlphaBounds bounds{0, 0, -1, -1};  // of the picture frame drawn
};

// Renders frame `frame` of `count` of the layer into the w x h rectangle at dest (rows
// `stride` pixels apart). fillGrey first fills the rectangle with 0xFF808080; force draws
// the layer even when it is not enabled (both for the layer preview).
//
// Image and Text layers are rasterised again for every pass. With scratch == nullptr
// that rewrites the layer's SourceBitmap (one thread at a time). With a scratch raster
// they are drawn into it instead and the layer's own rasters are only read, so several
// threads may render different frames of one layer at once, each with its own scratch.
// `kernels` picks the fast kernels or the reference loops of the effect chain; `effects`
// (may be null) are working buffers the chain reuses across calls. `content` (may be
// null, only with a scratch raster) tracks what the scratch holds, so that an Image pass
// that would draw the same picture frame again into it keeps it.
//
// `sourceBounds` (may be null) is the box of the non-transparent pixels of the layer's
// SourceBitmap, found by a caller that renders many frames from it (the fast chain looks
// for itself otherwise); it is not used for the rasters drawn per pass.
void RenderLayerFrame(core::Layer& layer, uint32_t* dest, int32_t w, int32_t h, int32_t stride, int32_t frame,
                      int32_t count, bool fillGrey, bool force, core::LayerBitmap* scratch = nullptr,
                      KernelChoice kernels = KernelChoice::kFast, EffectScratch* effects = nullptr,
                      ScratchContent* content = nullptr, const AlphaBounds* sourceBounds = nullptr);

// What a renderer of many frames hands to each layer frame: as for RenderLayerFrame.
struct LayerFrameTools {
  core::LayerBitmap* scratch = nullptr;
  KernelChoice kernels = KernelChoice::kFast;
  EffectScratch* effects = nullptr;
  ScratchContent* content = nullptr;
  const AlphaBounds* sourceBounds = nullptr;
  // The layer's SourceBitmap holds its primitive as drawn for frame 0 of 0 frames (and
  // stays so): a Text pass whose text is that text samples it instead of drawing again.
  bool sourceIsStatic = false;
};

// Frame `frame` of `count` of an enabled layer over a transparent w x h frame: what
// RenderLayerFrame would leave on an all-transparent destination (see LayerPixels; empty
// when the layer is not drawn). A frame of one pass with the fast kernels is taken from
// the chain's own buffers, which it covers only where the layer reaches; frames of
// several passes, and the reference loops, are drawn into `canvas` (made a whole cleared
// frame here). The pixels stay valid until tools.effects or canvas is used again.
LayerPixels RenderLayerFrameOverTransparency(core::Layer& layer, int32_t w, int32_t h, int32_t frame,
                                             int32_t count, const LayerFrameTools& tools,
                                             std::vector<uint32_t>& canvas);

}  // namespace render
