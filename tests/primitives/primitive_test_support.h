#pragma once
// A small raster with its canvas for calling a primitive renderer directly.
#include <cstdint>
#include <functional>

#include "core/layer.h"
#include "core/layer_bitmap.h"
#include "render/primitives/prim_canvas.h"

namespace primtest {

struct TestRaster {
  core::LayerBitmap bitmap;
  render::PrimCanvas canvas;

  TestRaster(int w, int h) {
    bitmap.Allocate(w, h);
    canvas.source = &bitmap;
    canvas.pixels = bitmap.pixels.data();
    canvas.width = w;
    canvas.height = h;
  }
  uint32_t At(int x, int y) const { return bitmap.At(x, y); }
  int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
  int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
};

// Parameters of a new layer with a grey colour, so that brightening and darkening both
// show.
inline core::LayerParams GreyParams(int level = 100) {
  core::LayerParams p;
  p.ColR = p.ColG = p.ColB = level;
  return p;
}

// True when the raster equals its mirror image (left-right or top-bottom).
inline bool MirrorSymmetric(const TestRaster& r, bool horizontal) {
  const int w = r.bitmap.width, h = r.bitmap.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t m = horizontal ? r.At(w - 1 - x, y) : r.At(x, h - 1 - y);
      if ((r.At(x, y) >> 24) != (m >> 24)) return false;
    }
  return true;
}

}  // namespace primtest
