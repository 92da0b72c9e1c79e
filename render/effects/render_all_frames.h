#pragma once
// The render pass: every dirty layer is rasterised again and its frames are rendered
// through the effect chain into its strip; then the strips are composed.
#include <cstdint>
#include <vector>

#include "core/layer.h"
#include "core/prefs.h"
#include "render/effects/alpha_bounds.h"
#include "render/effects/compose_layers.h"
#include "render/effects/layer_effects.h"
#include "render/effects/render_scratch.h"
#include "render/effects/render_settings.h"

namespace core {
class Document;
}

namespace render {

// Renders frame `frame` of the layer at its place in the layer's StripBitmap, with
// prefs.FrameCount frames. Every value of the frame is local to the call and the frame's
// rectangle is its own, so different frames of one layer may run on different threads
// provided each has its own scratch raster (see RenderLayerFrame).
// sourceBounds: see RenderLayerFrame.
void RenderLayerStripFrame(const core::Prefs& prefs, core::Layer& layer, int32_t frame,
                           core::LayerBitmap* scratch = nullptr, KernelChoice kernels = KernelChoice::kFast,
                           EffectScratch* effects = nullptr, const AlphaBounds* sourceBounds = nullptr);

// Clears the layer's strip and renders all its frames (frameIndex -1) or one frame, one
// after another on the calling thread.
void RenderLayerStrip(const core::Prefs& prefs, core::Layer& layer, int32_t frameIndex,
                      KernelChoice kernels = KernelChoice::kFast);

// How a pass ended: every dirty layer rendered and the strips composed, or stopped early
// because settings.stop answered true.
enum class PassEnd { kFinished, kStopped };

// A value of a layer's Dirty mark that only the renderer writes: the layer's frames must
// be rendered again, but its drawn primitive (SourceBitmap) is still that of its current
// parameters and frame size, so a pass does not draw it again. It is left by a pass that
// stops after drawing the primitive and by a buffer set-up that moves the frames of a
// clean layer (a new frame count, alignment or view mode). Any edit writes 1 over it;
// every non-zero value reads as dirty.
inline constexpr int32_t kDirtyFramesOnly = 2;

// Whether a dirty layer's drawn primitive serves as it is: marked kDirtyFramesOnly, with
// rasters of the current sizes.
bool KeepsPrimitive(const core::Document& doc, const core::Layer& layer);

// Frames that a stopped pass finished in the strips of the layers it leaves dirty. A
// caller that renders again and again (the render thread) keeps them from a stopped pass
// to the next one, which keeps such a frame instead of drawing it again wherever it would
// draw exactly the same pixels at the same place: the layer not edited since (its Dirty
// still kDirtyFramesOnly), the same strip memory, row length, frame size and place, and
// an equal FrameSignature. Whoever moves a layer's strip to other memory in between must
// Forget the layer.
struct FinishedFrames {
  struct Frame {
    const core::Layer* layer = nullptr;
    const uint32_t* pixels = nullptr;  // the frame's top-left pixel in the strip
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> signature;
  };
  std::vector<Frame> frames;

  void Forget(const core::Layer* layer);
  void Clear() { frames.clear(); }
};

// Re-renders the dirty layers (all frames for frameIndex -1, else that frame only) and
// composes the strips into `out`. Nothing happens while OutputStrip is empty. The caller
// holds the document lock (core::RenderLock(doc)). Throws std::bad_alloc when the effect
// chain's buffers cannot be had; the layers of the failed pass are left dirty for the
// next one.
//
// The frames of all dirty layers are rendered on settings' thread count, each worker
// with its own scratch raster for Image and Text layers. With the fast kernels, frames
// of a layer that would be drawn identically (see FrameSignature) are drawn once and
// copied. The pixels are the same for every thread count and kernel choice.
//
// A layer marked kDirtyFramesOnly keeps its primitive (only its Enable is recomputed)
// where its rasters still have the sizes drawing would give them; the pixels are those
// of a pass that draws it.
//
// settings.stop is asked before each primitive, each frame of a layer and each band of
// the composition. When it answers true before every frame is rendered, the pass marks
// every layer it had taken dirty again (kDirtyFramesOnly where its primitive is drawn),
// composes nothing and returns kStopped; when it
// answers true during the composition, the layers' strips are complete and stay clean
// but OutputStrip is left incomplete (kStopped too). A pass that finishes is the same,
// pixel for pixel, as one without a stop.
PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                        const RenderSettings& settings);

// The same with the workers' buffers taken from (and left in) `scratch`, which only one
// pass may use at a time. The pixels do not depend on what the buffers held before.
PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                        const RenderSettings& settings, RenderScratch& scratch);

// The same, taking the frames a stopped pass left (see FinishedFrames) and leaving in
// `finished` the frames this pass finished when it stops (nothing when it does not).
PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex,
                        const RenderSettings& settings, RenderScratch& scratch, FinishedFrames& finished);

// The same with DefaultRenderSettings().
PassEnd RenderAllFrames(core::Document& doc, OutputBuffers& out, bool opaqueBackground, int32_t frameIndex);

}  // namespace render
