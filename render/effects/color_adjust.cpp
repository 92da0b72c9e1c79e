#include "render/effects/color_adjust.h"

#include <algorithm>

#include "render/effects/hls.h"

namespace render {

namespace {

// Document values are unbounded; clamping keeps the integer steps below free of
// overflow without changing any result inside the ranges the steps can produce.
constexpr int64_t kLimit = 1 << 24;

inline int32_t Bounded(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kLimit, kLimit));
}

}  // namespace

ColorAdjust::ColorAdjust(int32_t brightness_, int32_t contrast_, int32_t saturation_, int32_t hue1536)
    : brightness(Bounded(brightness_)),
      contrast(Bounded(contrast_)),
      saturation(Bounded(saturation_)),
      hue(Bounded(static_cast<int64_t>(hue1536) * kHlsMax / 1536)) {}

uint32_t ColorAdjust::Apply(uint32_t pixel) const {
  const Hls hls = RgbToHls(pixel);
  int64_t l = (static_cast<int64_t>(hls.l) - 126) * (contrast + 100) / 100 + 126;
  l = static_cast<int64_t>(brightness) * kHlsMax / 100 + l;
  // 251, not 252: full brightness stays just short of white.
  if (l >= kHlsMax) l = kHlsMax - 1;
  if (l < 0) l = 0;
  const int64_t s = (static_cast<int64_t>(saturation) + 100) * hls.s / 100;
  // The hue sum is not reduced here; HueToChannel wraps it once.
  const int64_t h = static_cast<int64_t>(hls.h) + hue;
  return HlsToRgb(Bounded(h), static_cast<int32_t>(l), Bounded(s));
}

void AdjustRowScalar(const ColorAdjust& adjust, uint32_t* px, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if ((px[i] >> 24) != 0) px[i] = adjust.Apply(px[i]) | (px[i] & 0xFF000000u);
}

bool ColorAdjustVectorRange(const ColorAdjust& adjust) {
  constexpr int32_t kLimit = 10000;
  return adjust.brightness >= -kLimit && adjust.brightness <= kLimit && adjust.contrast >= -kLimit &&
         adjust.contrast <= kLimit && adjust.saturation >= -kLimit && adjust.saturation <= kLimit &&
         adjust.hue >= 0 && adjust.hue <= kLimit;
}

}  // namespace render
