#include "render/effects/frame_sink.h"

#include <new>

#include "render/effects/frame_geometry.h"

namespace render {

void StripSink::Begin(int32_t frames, int32_t w, int32_t h) {
  m_w = w;
  m_h = h;
  const int64_t sw = m_horizontal ? int64_t{w} * frames : w, sh = m_horizontal ? h : int64_t{h} * frames;
  if (sw <= 0 || sh <= 0 || sw > INT32_MAX || sh > INT32_MAX || BufferBytes(sw, sh) > kMaxBufferBytes ||
      !strip.Allocate(static_cast<int32_t>(sw), static_cast<int32_t>(sh)))
    throw std::bad_alloc();
}

FrameTarget StripSink::Target(int32_t f) {
  const int64_t x = m_horizontal ? int64_t{f} * m_w : 0, y = m_horizontal ? 0 : int64_t{f} * m_h;
  return {strip.pixels.data() + y * strip.width + x, strip.width};
}

}  // namespace render
