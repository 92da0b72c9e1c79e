#pragma once
// Shifting the three colour channels by the same amount, clamped to 0..255.
#include <algorithm>
#include <cstdint>

namespace render {

// 0x00RRGGBB with each channel c replaced by min(max(c + delta, 0), 255).
inline uint32_t AddBrightness(int32_t r, int32_t g, int32_t b, int32_t delta) {
  const auto clamp = [delta](int32_t c) {
    const int64_t v = static_cast<int64_t>(c) + delta;
    return static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(v, 0), 255));
  };
  return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

}  // namespace render
