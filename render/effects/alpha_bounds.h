#pragma once
// The bounding box of a raster's non-transparent pixels, which the fast kernels use to
// skip the area a layer cannot reach.
#include <algorithm>
#include <cstdint>

namespace render {

struct AlphaBounds {
  int32_t x0, y0, x1, y1;  // inclusive; x1 < 0 when every pixel is transparent
  bool Empty() const { return x1 < 0; }
};

inline AlphaBounds FindAlphaBounds(const uint32_t* in, int32_t w, int32_t h) {
  AlphaBounds b{w, h, -1, -1};
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* row = in + static_cast<size_t>(y) * static_cast<size_t>(w);
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < w; ++x) {
      if ((row[x] >> 24) != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    b.y0 = std::min(b.y0, y);
    b.y1 = y;
    b.x0 = std::min(b.x0, first);
    b.x1 = std::max(b.x1, last);
  }
  return b;
}

}  // namespace render
