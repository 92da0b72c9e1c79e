#include "render/effects/display_strip.h"

namespace render {

void WriteDisplayStrip(uint32_t* dst, const uint32_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = Premultiply(src[i]);
}

}  // namespace render
