#include "render/effects/mask_value.h"

#include "render/primitives/primitive_helpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace render {

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// trunc(v) of a mask level; NaN (from non-finite document values) counts as 0.
inline int32_t TruncLevel(double v) {
  if (!(v > 0.0)) return 0;
  if (v > 255.0) return 255;
  return static_cast<int32_t>(v);
}

inline double Clamp01(double f) {
  if (!(f > 0.0)) return 0.0;  // also NaN
  return f > 1.0 ? 1.0 : f;
}

// The gradation factor from the position p along the mask's axis and its edges e1 (from
// start) and e2 (from stop): SingleDir ramps from the start edge, BiDir from both.
inline double GradationFactor(double p, double e1, double e2, int32_t gradation, int32_t direction,
                              bool reversed) {
  const double g = gradation;
  const double single = (p - e1) / ((e2 - e1) * g / 100.0);
  const double singleReversed = (p - e2) / ((e1 - e2) * g / 100.0);
  if (direction == kMaskBiDir) return Clamp01(std::min(single, singleReversed));
  return Clamp01(reversed ? singleReversed : single);
}

int32_t RotateMask(float x, float y, int32_t w, int32_t h, float start, float stop, int32_t gradation,
                   int32_t direction, bool reversed) {
  if (static_cast<double>(stop) - start >= 360.0) return 255;
  const double dx = static_cast<double>(x) - w / 2.0;
  const double dy = static_cast<double>(y) - h / 2.0;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d == 0.0) return 255;

  const double e = 1.0 / d;  // the angle of one pixel at distance d
  double a = std::atan2(dx, -dy) - kTwoPi;
  const double lo = start * kPi / 180.0;
  const double hi = stop * kPi / 180.0;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return 0;
  // Whole turns are stepped one at a time as written; a start or stop many turns away
  // first jumps close by so the loops stay short.
  if (a < lo - e - 64 * kTwoPi) a += std::floor((lo - e - a) / kTwoPi) * kTwoPi;
  while (a < lo - e) a += kTwoPi;
  if (a > hi + e + 64 * kTwoPi) a -= std::floor((a - hi - e) / kTwoPi) * kTwoPi;
  while (a > hi + e) a -= kTwoPi;
  if (a < lo - e || a > hi + e) return 0;

  int32_t value = 255;
  if (a < lo) value = TruncLevel(255.0 * (a - (lo - e)) / e);
  if (a > hi) value = TruncLevel(value * (hi + e - a) / e);

  if (gradation != 0) {
    const double g = gradation;
    const double single = (a - lo + e) / ((hi - lo + 2.0 * e) * g / 100.0);
    const double singleReversed = (a - hi - e) / ((lo - hi) * g / 100.0);
    double f;
    if (direction == kMaskBiDir) {
      f = std::min(single, singleReversed);
    } else {
      f = reversed ? singleReversed : single;
    }
    value = TruncLevel(value * Clamp01(f));
  }
  return value;
}

int32_t RadiusMask(float x, float y, int32_t w, int32_t h, float start, float stop, int32_t gradation,
                   int32_t direction, bool reversed) {
  const float m = static_cast<float>(std::min(w, h));
  const float r1 = start * m / 200.0f;
  const float r2 = stop * m / 200.0f;
  const float dx = x - static_cast<float>(w) / 2.0f;
  const float dy = y - static_cast<float>(h) / 2.0f;
  const float d = std::sqrt(dx * dx + dy * dy);

  int32_t value = 255;
  if (d < r1) value = 0;
  if (d < r1 + 1.0f) value = TruncLevel((d - r1) * value);
  if (d > r2) value = 0;
  if (d > r2 - 1.0f) value = TruncLevel((r2 - d) * value);
  if (gradation != 0) value = TruncLevel(value * GradationFactor(d, r1, r2, gradation, direction, reversed));
  return value;
}

int32_t HorizontalMask(float x, int32_t w, float start, float stop, int32_t gradation, int32_t direction,
                       bool reversed) {
  const float x1 = (start + 100.0f) * static_cast<float>(w) / 200.0f;
  const float x2 = (stop + 100.0f) * static_cast<float>(w) / 200.0f;
  if (x < x1 - 1.0f || x > x2 + 1.0f) return 0;
  int32_t value = 255;
  if (x < x1) value = TruncLevel((x - (x1 - 1.0f)) * 255.0f);
  if (x > x2) value = TruncLevel(value * (x2 + 1.0f - x));
  if (gradation != 0) value = TruncLevel(value * GradationFactor(x, x1, x2, gradation, direction, reversed));
  return value;
}

int32_t VerticalMask(float y, int32_t h, float start, float stop, int32_t gradation, int32_t direction,
                     bool reversed) {
  // y1 >= y2: the start edge lies below the stop edge.
  const float y1 = (100.0f - start) * static_cast<float>(h) / 200.0f;
  const float y2 = (100.0f - stop) * static_cast<float>(h) / 200.0f;
  if (y < y2 - 1.0f || y > y1 + 1.0f) return 0;
  int32_t value = 255;
  if (y < y2) value = TruncLevel((y - (y2 - 1.0f)) * 255.0f);
  if (y > y1) value = TruncLevel(value * (y1 + 1.0f - y));
  if (gradation != 0) value = TruncLevel(value * GradationFactor(y, y1, y2, gradation, direction, reversed));
  return value;
}

}  // namespace

int32_t MaskValue(int32_t type, float x, float y, int32_t w, int32_t h, float start, float stop,
                  int32_t gradation, int32_t direction) {
  if (start == stop) return 0;
  bool reversed = false;
  if (start > stop) {
    std::swap(start, stop);
    reversed = true;
  }
  switch (type) {
    case kMaskRotate:
      return RotateMask(x, y, w, h, start, stop, gradation, direction, reversed);
    case kMaskRadius:
      return RadiusMask(x, y, w, h, start, stop, gradation, direction, reversed);
    case kMaskHorizontal:
      return HorizontalMask(x, w, start, stop, gradation, direction, reversed);
    case kMaskVertical:
      return VerticalMask(y, h, start, stop, gradation, direction, reversed);
    default:
      return 255;
  }
}

}  // namespace render
