#include "render/effects/hls.h"

#include <algorithm>

namespace render {

Hls RgbToHls(uint32_t pixel) {
  const int32_t r = static_cast<int32_t>((pixel >> 16) & 0xFFu);
  const int32_t g = static_cast<int32_t>((pixel >> 8) & 0xFFu);
  const int32_t b = static_cast<int32_t>(pixel & 0xFFu);
  const int32_t mx = std::max({r, g, b});
  const int32_t mn = std::min({r, g, b});
  const int32_t sum = mx + mn;

  Hls out;
  out.l = (sum * kHlsMax + kRgbMax) / (2 * kRgbMax);
  if (mx == mn) return out;  // grey: S = 0, H = 0

  const int32_t d = mx - mn;
  if (out.l <= kHlsMax / 2) {
    out.s = (d * kHlsMax + sum / 2) / sum;
  } else {
    const int32_t rest = 2 * kRgbMax - sum;
    out.s = (d * kHlsMax + rest / 2) / rest;
  }

  const int32_t sector = kHlsMax / 6;
  const int32_t rd = ((mx - r) * sector + d / 2) / d;
  const int32_t gd = ((mx - g) * sector + d / 2) / d;
  const int32_t bd = ((mx - b) * sector + d / 2) / d;
  int32_t h;
  if (r == mx) {
    h = bd - gd;
  } else if (g == mx) {
    h = kHlsMax / 3 + rd - bd;
  } else {
    h = 2 * kHlsMax / 3 + gd - rd;
  }
  if (h < 0) h += kHlsMax;
  if (h > kHlsMax) h -= kHlsMax;
  out.h = h;
  return out;
}

int32_t HueToChannel(int32_t m1, int32_t m2, int32_t hue) {
  // 64-bit so that any hue handed in (one wrap only) stays defined.
  int64_t hv = hue;
  if (hv < 0) hv += kHlsMax;
  if (hv > kHlsMax) hv -= kHlsMax;
  const int64_t sector = kHlsMax / 6;
  int64_t v;
  if (hv < sector) {
    v = m1 + ((static_cast<int64_t>(m2) - m1) * hv + sector / 2) / sector;
  } else if (hv < kHlsMax / 2) {
    v = m2;
  } else if (hv < 2 * kHlsMax / 3) {
    v = m1 + ((static_cast<int64_t>(m2) - m1) * (2 * kHlsMax / 3 - hv) + sector / 2) / sector;
  } else {
    v = m1;
  }
  // Only a hue more than one turn below 0 leaves 0..252; keep the channel a level.
  return static_cast<int32_t>(std::clamp<int64_t>(v, 0, kHlsMax));
}

uint32_t HlsToRgb(int32_t h, int32_t l, int32_t s) {
  l = std::clamp(l, 0, kHlsMax);
  s = std::clamp(s, 0, kHlsMax);
  if (s == 0) {
    const uint32_t v = static_cast<uint32_t>(l * kRgbMax / kHlsMax);
    return (v << 16) | (v << 8) | v;
  }
  int32_t m2;
  if (l <= kHlsMax / 2) {
    m2 = (l * (s + kHlsMax) + kHlsMax / 2) / kHlsMax;
  } else {
    m2 = l + s - (l * s + kHlsMax / 2) / kHlsMax;
  }
  const int32_t m1 = 2 * l - m2;
  const auto level = [m1, m2](int32_t hue) {
    return static_cast<uint32_t>((HueToChannel(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax);
  };
  // Hue stays within int range: callers add at most a few turns to 0..252.
  const uint32_t r = level(h + kHlsMax / 3);
  const uint32_t g = level(h);
  const uint32_t b = level(h - kHlsMax / 3);
  return (r << 16) | (g << 8) | b;
}

}  // namespace render
