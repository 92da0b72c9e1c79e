#include "core/anim.h"

#include <algorithm>
#include <cmath>

#include "core/trunc_to_int.h"

namespace core {

namespace {

// Float to int32 by truncation toward zero, saturating (and NaN to 0) so that hostile
// values never reach an undefined conversion.
const AnimCurve& Select(const AnimCurve* curves, int32_t selector) {
  return curves[selector >= 0 && selector < kCurveCount ? selector : 0];
}

}  // namespace

float EvaluateCurve(const AnimCurve& c, int i, int n) {
  if (n < 2) return 0.0f;
  i = std::clamp(i, 0, n - 1);
  const float p = static_cast<float>(i) / static_cast<float>(n - 1);
  const float p100 = p * 100.0f;
  float result = p;
  float prevT = 0.0f;
  float prevL = static_cast<float>(c.L[0]);
  for (int k = 1; k <= 5; ++k) {
    if (c.T[k] < 0) continue;
    const float t = static_cast<float>(c.T[k]);
    const float l = static_cast<float>(c.L[k]);
    if (t >= p100) {
      const float width = t - prevT;
      // A point at the same time as the previous one (a zero-width segment) takes
      // that point's level rather than dividing by zero.
      result = width == 0.0f ? l / 100.0f : (prevL + (l - prevL) * (p100 - prevT) / width) / 100.0f;
      break;
    }
    prevT = t;
    prevL = l;
  }
  const int32_t s = c.StepReso;
  if (s == 1) return 0.0f;
  if (s <= 0) return result;
  int32_t k = TruncToInt(result * static_cast<float>(s));
  if (k >= s) k = s - 1;  // only result == 1 reaches s when levels stay within 0..100
  return static_cast<float>(k) / static_cast<float>(s - 1);
}

float Interpolate(float a, float b, float f) {
  return a + (b - a) * f;
}

int32_t Interpolate(int32_t a, int32_t b, float f) {
  const float d = static_cast<float>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  return TruncToInt(static_cast<float>(a) + d * f);
}

float AnimValue(const AnimParam<float>& p, const AnimCurve* curves, int i, int n) {
  if (n < 2 || p.animate == 0) return p.v1;
  return Interpolate(p.v1, p.v2, EvaluateCurve(Select(curves, p.curve), i, n));
}

int32_t AnimValue(const AnimParam<int32_t>& p, const AnimCurve* curves, int i, int n) {
  if (n < 2 || p.animate == 0) return p.v1;
  return Interpolate(p.v1, p.v2, EvaluateCurve(Select(curves, p.curve), i, n));
}

int32_t AnimValue(const AnimParamSw<int32_t>& p, const AnimCurve* curves, int i, int n) {
  return AnimValue(AnimParam<int32_t>{p.v1, p.v2, p.animate, p.curve}, curves, i, n);
}

}  // namespace core
