#pragma once
// The premultiplied copy of the output strip that the preview panel draws with per-pixel
// alpha: A << 24 | (R * A div 255) << 16 | (G * A div 255) << 8 | (B * A div 255).
#include <cstddef>
#include <cstdint>

namespace render {

inline uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  const uint32_t r = ((p >> 16) & 0xFF) * a / 255;
  const uint32_t g = ((p >> 8) & 0xFF) * a / 255;
  const uint32_t b = (p & 0xFF) * a / 255;
  return a << 24 | r << 16 | g << 8 | b;
}

// dst[i] = Premultiply(src[i]) for n pixels.
void WriteDisplayStrip(uint32_t* dst, const uint32_t* src, size_t n);

}  // namespace render
