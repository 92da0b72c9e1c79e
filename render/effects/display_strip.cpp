#include "render/effects/display_strip.h"

namespace render {

void WriteDisplayStrip(uint32_t* dst, const uint32_t* src, size_t n) {
  // Opaque and transparent pixels, most of a strip, premultiply to themselves and to 0.
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = src[i];
    const uint32_t a = p >> 24;
    dst[i] = a == 0xFFu ? p : a == 0 ? 0u : Premultiply(p);
  }
}

}  // namespace render
