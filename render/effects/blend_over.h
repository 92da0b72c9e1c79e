#pragma once
// Straight-alpha "over" blend of 0xAARRGGBB pixels, used by the effect chain's final
// blend and by frame composition.
#include <cstdint>

namespace render {

// Blends s (alpha sa) over d (alpha da), integers with truncating division:
// k = 255 - sa, t = ((255 - da) * k) div 255; t = 255 (both transparent) gives 0x00FFFFFF;
// otherwise each channel = (d_c * da * k + s_c * sa * 255) div (k * da + sa * 255) and the
// alpha is 255 - t. sa and da are 0..255; the colour bytes of d and s are used as they
// are, so a colour is only weighted by its own alpha.
inline uint32_t BlendOver(uint32_t d, uint32_t s, uint32_t da, uint32_t sa) {
  const uint32_t k = 255u - sa;
  const uint32_t t = ((255u - da) * k) / 255u;
  if (t == 255u) return 0x00FFFFFFu;
  const uint32_t wd = da * k;
  const uint32_t ws = sa * 255u;
  const uint32_t n = wd + ws;
  uint32_t out = (255u - t) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t dc = (d >> shift) & 0xFFu;
    const uint32_t sc = (s >> shift) & 0xFFu;
    out |= ((dc * wd + sc * ws) / n) << shift;
  }
  return out;
}

// BlendOver with the alphas taken from the pixels themselves.
inline uint32_t BlendOver(uint32_t d, uint32_t s) {
  return BlendOver(d, s, d >> 24, s >> 24);
}

}  // namespace render
