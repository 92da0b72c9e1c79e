#pragma once
// Where a render in bands puts the frames it finishes, at output size: a raster that holds
// them all, or an encoder that writes each one out (or the rows it completes) while later
// frames render, so that neither the frames nor the file need be held whole.
#include <cstdint>

#include "core/layer_bitmap.h"

namespace render {

struct FrameTarget {
  uint32_t* pixels = nullptr;  // the frame's top-left pixel
  int32_t stride = 0;          // pixels from one row to the next
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Once, before any frame: frames 0 .. frames - 1 of w x h pixels are to come. Throws
  // std::bad_alloc when the sink cannot take them.
  virtual void Begin(int32_t frames, int32_t w, int32_t h) = 0;
  // Where frame f is to be written, whole; the render fills it on one of its workers.
  virtual FrameTarget Target(int32_t f) = 0;
  // Frame f is complete. Called once for every frame, on the worker that finished it, in
  // no set order and on several workers at once; the sink may encode and release the
  // frame there. Throws to end the render (std::bad_alloc, or a failure of its own that
  // it keeps to tell).
  virtual void Finished(int32_t f) = 0;
  // Called by each worker once it has no frame left to take, until the render ends: work
  // the sink put aside to let the last frames through first (encoding, writing) is done
  // here, on the workers the frames leave free. May wait for frames still rendering on
  // other workers, until every frame is finished or the render is abandoned.
  virtual void Help() {}
  // The render ends without all its frames (stopped or failed): nobody waits any more.
  virtual void Abandon() {}
};

// Every frame in one raster, laid out in a row (horizontal) or a column.
class StripSink : public FrameSink {
 public:
  explicit StripSink(bool horizontal) : m_horizontal(horizontal) {}
  void Begin(int32_t frames, int32_t w, int32_t h) override;
  FrameTarget Target(int32_t f) override;
  void Finished(int32_t) override {}

  core::LayerBitmap strip;

 private:
  bool m_horizontal = false;
  int32_t m_w = 0, m_h = 0;
};

}  // namespace render
