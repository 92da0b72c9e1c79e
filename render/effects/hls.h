#pragma once
// Integer HLS colour model: hue, lightness and saturation 0..252 (HLSMAX), channels
// 0..255 (RGBMAX). A hue sector is 42 steps; 84 and 168 are a third and two thirds of
// the circle. All divisions truncate toward zero.
#include <cstdint>

namespace render {

constexpr int32_t kHlsMax = 252;
constexpr int32_t kRgbMax = 255;

struct Hls {
  int32_t h = 0;
  int32_t l = 0;
  int32_t s = 0;
};

// The HLS value of the colour bytes of a 0xAARRGGBB pixel (alpha ignored).
Hls RgbToHls(uint32_t pixel);

// 0x00RRGGBB for (H, L, S); L and S are clamped to 0..252 first, H may lie one turn
// outside 0..252 (HueToChannel wraps it once).
uint32_t HlsToRgb(int32_t h, int32_t l, int32_t s);

// One channel's level 0..252 between m1 and m2 at the given hue; the hue is wrapped into
// range by a single step of 252 in either direction.
int32_t HueToChannel(int32_t m1, int32_t m2, int32_t hue);

}  // namespace render
