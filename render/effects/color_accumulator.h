#pragma once
// Averager of 0xAARRGGBB samples used by the box filter and the shadow blur.
// Transparent samples lower the averaged alpha but never darken the colour: the alpha
// is divided by every sample, the colour channels only by the opaque ones.
#include <cstdint>

namespace render {

struct ColorAccumulator {
  // The sums are 64-bit so that no window size can wrap them; for every window whose
  // sums fit in 32 bits the result is the same as with 32-bit counters.
  uint64_t alphaSum = 0;
  uint64_t redSum = 0;
  uint64_t greenSum = 0;
  uint64_t blueSum = 0;
  uint64_t sampleCount = 0;
  uint64_t opaqueCount = 0;

  void Add(uint32_t c) {
    ++sampleCount;
    if ((c >> 24) != 0) {
      alphaSum += c >> 24;
      redSum += (c >> 16) & 0xFFu;
      greenSum += (c >> 8) & 0xFFu;
      blueSum += c & 0xFFu;
      ++opaqueCount;
    }
  }

  // Add(c) repeated n times.
  void AddMany(uint32_t c, uint64_t n) {
    sampleCount += n;
    if ((c >> 24) != 0) {
      alphaSum += static_cast<uint64_t>(c >> 24) * n;
      redSum += static_cast<uint64_t>((c >> 16) & 0xFFu) * n;
      greenSum += static_cast<uint64_t>((c >> 8) & 0xFFu) * n;
      blueSum += static_cast<uint64_t>(c & 0xFFu) * n;
      opaqueCount += n;
    }
  }

  // Transparent black without opaque samples; otherwise alpha = alpha sum div sample
  // count and each colour = its sum div opaque count (truncating).
  uint32_t Average() const {
    if (opaqueCount == 0) return 0;
    const uint64_t a = alphaSum / sampleCount;
    const uint64_t r = redSum / opaqueCount;
    const uint64_t g = greenSum / opaqueCount;
    const uint64_t b = blueSum / opaqueCount;
    return static_cast<uint32_t>((a << 24) | (r << 16) | (g << 8) | b);
  }
};

}  // namespace render
