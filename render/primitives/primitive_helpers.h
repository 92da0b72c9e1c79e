#pragma once
// Small colour and geometry helpers shared by the procedural primitives and the effect chain.
// Colours are 0x00RRGGBB words unless a function says otherwise; arithmetic is 32-bit float.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/trunc_to_int.h"

namespace render {

// The program's value of pi, in the two precisions its formulas use: degrees become
// radians as degrees * kPiFloat / 180 in float arithmetic, or * kPi / 180 in double.
constexpr float kPiFloat = 3.1415927f;
constexpr double kPi = 3.1415927;

// Colour word of three 0..255 channels, alpha byte 0.
inline uint32_t RgbWord(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
         static_cast<uint32_t>(b & 0xFF);
}

// Each of r + d, g + d, b + d clamped to 0..255; alpha byte 0.
inline uint32_t Brighten(int r, int g, int b, int d) {
  auto clamp = [](int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)); };
  return (clamp(int64_t{r} + d) << 16) | (clamp(int64_t{g} + d) << 8) | clamp(int64_t{b} + d);
}

// (a << 24) + the low 24 bits of rgb. a is expected in 0..255; anything outside is
// clamped so that no stray bits reach the alpha byte.
inline uint32_t WithAlpha(uint32_t rgb, int a) {
  return (static_cast<uint32_t>(std::clamp(a, 0, 255)) << 24) + (rgb & 0xFFFFFFu);
}

// Per channel (c1 * (256 - t) + c2 * t) >> 8, t in 0..255. Truncates, so t = 255 keeps
// 1/256 of c1; the result's alpha byte is 0.
inline uint32_t BlendRgb(uint32_t c1, uint32_t c2, int t) {
  const uint32_t s = static_cast<uint32_t>(256 - t), u = static_cast<uint32_t>(t);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    out |= (((a * s + b * u) >> 8) & 0xFF) << shift;
  }
  return out;
}

// Divides the vector by its length in place. A zero vector stays zero (no division by 0).
inline void Normalize3(float& x, float& y, float& z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  if (len == 0.0f) return;
  x /= len;
  y /= len;
  z /= len;
}

// Distance from P to the segment AB; a segment of length 0 gives the distance to A.
inline float SegmentDistance(float ax, float ay, float bx, float by, float px, float py) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  if (len2 == 0.0f) return std::sqrt((px - ax) * (px - ax) + (py - ay) * (py - ay));
  float u = -((ax - px) * dx + (ay - py) * dy) / len2;
  if (u < 0.0f) u = 0.0f;
  if (u >= 1.0f) u = 1.0f;
  const float qx = ax + u * dx - px, qy = ay + u * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// Rotates (x, y) by `angle` degrees: clockwise on screen, where y grows downward.
inline void RotateDegrees(float& x, float& y, float angle) {
  const float r = angle * kPiFloat / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  const float nx = c * x + s * y;
  const float ny = c * y - s * x;
  x = nx;
  y = ny;
}

// v * percent / 100 in integer arithmetic (truncating toward zero), computed in 64 bits
// and clamped to the int range so that out-of-range document values cannot overflow.
inline int PercentOf(int v, int percent) {
  const int64_t r = int64_t{v} * percent / 100;
  return static_cast<int>(
      std::clamp<int64_t>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// PrimAspect as the renderers use it: clamped to -99..99.
inline int ClampAspect(int aspect) {
  return std::clamp(aspect, -99, 99);
}

// Float to int truncating toward zero, like a plain cast for every finite in-range value.
// NaN gives 0 and out-of-range values saturate, so degenerate geometry never reaches a
// pixel as undefined behaviour.
using core::TruncToInt;

}  // namespace render
