#pragma once
// A read-only window onto 32-bit 0xAARRGGBB pixels (straight alpha, rows top-down):
// a whole strip or one frame of it, whose rows step through the strip by `stride`.
#include <cstddef>
#include <cstdint>

#include "core/layer_bitmap.h"

namespace exports {

struct PixelView {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // in pixels

  bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  const uint32_t* Row(int32_t y) const {
    return pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
  }
  static PixelView Of(const core::LayerBitmap& b) { return {b.pixels.data(), b.width, b.height, b.width}; }
  // The w x h rectangle at (x, y); the caller keeps it inside the view.
  PixelView Sub(int32_t x, int32_t y, int32_t w, int32_t h) const { return {Row(y) + x, w, h, stride}; }
};

}  // namespace exports
