#pragma once
// What the window paints: the result of a finished background pass, copied out of the
// renderer's live buffers so that it can be read on any thread while the next pass runs.
// The preview panel draws this copy (scaled by zoom/8, with per-pixel alpha) and never
// the live strips, which the next pass may be rewriting.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/layer_bitmap.h"

namespace core {
struct Prefs;
}

namespace render {

// The composed strip at output size, premultiplied for alpha-blended drawing. Immutable
// once published: the renderer hands out shared pointers to const frames and replaces
// the pointer, never the pixels.
struct PublishedFrame {
  // StripWidth x StripHeight: the composed working strip reduced by 2^OverSampling with
  // the block average export uses (over the non-transparent pixels of each block), then
  // premultiplied: A << 24 | (R * A div 255) << 16 | (G * A div 255) << 8 | B * A div 255.
  core::LayerBitmap pixels;
  int32_t frameWidth = 0;  // one frame at output size
  int32_t frameHeight = 0;
  int32_t frames = 0;       // frames along the strip
  bool horizontal = false;  // frames side by side (the working strip is wider than a frame)
  // A design too large for one strip is published a few frames at a time: the strip then
  // holds frames firstFrame .. firstFrame + frames - 1 of a sequence of sequenceFrames.
  int32_t firstFrame = 0;
  int32_t sequenceFrames = 0;  // 0: the strip holds the whole sequence
  // One frame rendered ahead of the pass that renders them all (peek_frame.h): a view of
  // the whole strip keeps the one it has.
  bool peek = false;
  int32_t SequenceFrames() const { return sequenceFrames > 0 ? sequenceFrames : frames; }
  bool Holds(int32_t frame) const { return frame >= firstFrame && frame < firstFrame + frames; }
  int32_t viewMode = 0;     // the view mode the pass rendered in
  uint64_t generation = 0;  // the document's edit generation the pass rendered
};

// Builds the frame from a composed working strip of the geometry in `prefs` (derived sizes
// computed), reducing it on up to `threads` workers. Null when `stop` answers true before
// the reduction is done, when the strip does not have the geometry's size, or when memory
// cannot be had.
std::shared_ptr<const PublishedFrame> MakePublishedFrame(const core::Prefs& prefs, int32_t viewMode,
                                                         const core::LayerBitmap& workStrip,
                                                         uint64_t generation, int32_t threads,
                                                         const std::function<bool()>& stop = {});

}  // namespace render
