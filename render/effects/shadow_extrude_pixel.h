#pragma once
// One pixel of the extruded shadow shape, shared by ShadowExtrude and its fast twin: the
// strongest of n copies of the layer's alpha, copy k shifted back by k / n of the offset
// and weighted by the gradation, sampled bilinearly.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/effects/drop_shadow.h"

namespace render {

struct ExtrudeSetup {
  int64_t n = 1;  // copies: 1 for a Spot, trunc(offset) for a Line (a negative offset gives none)
  float fn = 1.0f;
  float stepX = 0.0f;  // the shift of copy k is k * step / n
  float stepY = 0.0f;
  float gradate = 0.0f;
  float fdensity = 0.0f;
  // Where the buffer lies in its frame: positions are computed in frame coordinates, so
  // that a part of a frame rounds them exactly as the whole frame does.
  int32_t originX = 0, originY = 0;
};

inline ExtrudeSetup MakeExtrudeSetup(int32_t type, float gradate, float offset, float dx, float dy,
                                     int32_t density) {
  ExtrudeSetup s;
  if (type == kShadowLine) {
    s.n = static_cast<int64_t>(std::clamp(offset, -2.0e9f, 2.0e9f));
    if (offset != offset) s.n = 0;
    if (s.n == 0) s.n = 1;
  }
  s.fn = static_cast<float>(s.n);
  s.stepX = dx * offset;
  s.stepY = dy * offset;
  s.gradate = gradate;
  s.fdensity = static_cast<float>(density);
  return s;
}

// floor(v) as an integer, with NaN and far positions mapped outside every buffer.
inline int64_t FloorPos(float v) {
  if (!(v > -1.0e9f)) return INT32_MIN;  // also NaN
  if (v > 1.0e9f) return INT32_MAX;
  return static_cast<int64_t>(std::floor(v));
}

inline float AlphaAt(const uint32_t* in, int32_t w, int32_t h, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
  return static_cast<float>(in[y * w + x] >> 24);
}

// The weight of copy k in percent; non-increasing in k when gradate >= 0.
inline float CopyWeight(const ExtrudeSetup& s, float fk) {
  return (s.fn - fk + 1.0f) * s.gradate / s.fn + (100.0f - s.gradate);
}

// The weighted bilinear alpha of copy k at (x, y), and whether its four taps have all
// left the buffer (then `value` is 0, and every farther copy's too: the copies move away
// from (x, y) one way).
struct CopyValue {
  float value = 0.0f;
  bool outside = false;
};

inline CopyValue ExtrudedCopy(const uint32_t* in, int32_t w, int32_t h, int32_t x, int32_t y, int64_t k,
                              const ExtrudeSetup& s) {
  const float fk = static_cast<float>(k);
  const float sy = static_cast<float>(y + s.originY) - fk * s.stepY / s.fn;
  const float sx = static_cast<float>(x + s.originX) - fk * s.stepX / s.fn;
  const int64_t fx0 = FloorPos(sx);
  const int64_t fy0 = FloorPos(sy);
  const int64_t x0 = fx0 - s.originX;
  const int64_t y0 = fy0 - s.originY;
  if (x0 + 1 < 0 || y0 + 1 < 0 || x0 >= w || y0 >= h) return {0.0f, true};
  const float fx = sx - static_cast<float>(fx0);
  const float fy = sy - static_cast<float>(fy0);
  const float a00 = AlphaAt(in, w, h, x0, y0);
  const float a10 = AlphaAt(in, w, h, x0 + 1, y0);
  const float a01 = AlphaAt(in, w, h, x0, y0 + 1);
  const float a11 = AlphaAt(in, w, h, x0 + 1, y0 + 1);
  const float top = a00 + (a10 - a00) * fx;
  const float bottom = a01 + (a11 - a01) * fx;
  const float a = top + (bottom - top) * fy;
  return {CopyWeight(s, fk) * a * 0.01f, false};
}

// The alpha byte of the strongest copy `best`: density beyond 100 overflows it, and only
// its low eight bits are kept.
inline uint32_t ShadowAlphaOf(float best, const ExtrudeSetup& s) {
  const float level = s.fdensity * best / 100.0f;
  const int64_t alpha = level < 1.0e15f ? static_cast<int64_t>(level) : 0;
  return static_cast<uint32_t>(alpha & 0xFF);
}

// The shadow alpha at (x, y), in 0..255.
inline uint32_t ExtrudedAlpha(const uint32_t* in, int32_t w, int32_t h, int32_t x, int32_t y,
                              const ExtrudeSetup& s) {
  float best = 0.0f;
  for (int64_t k = 1; k <= s.n; ++k) {
    const CopyValue c = ExtrudedCopy(in, w, h, x, y, k, s);
    if (c.outside) break;
    best = std::max(best, c.value);
  }
  return ShadowAlphaOf(best, s);
}

}  // namespace render
