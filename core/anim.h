#pragma once
// Animated parameters and the animation curves that shape them.
#include <cstdint>

#include "core/limits.h"

namespace core {

// An animatable value: first-frame value, last-frame value, animate flag, curve selector
// (0 = "Linear", 1..4 = "Curve 1".."Curve 4"). The field order is the stored order.
template <class T>
struct AnimParam {
  T v1;
  T v2;
  int32_t animate;
  int32_t curve;
  bool operator==(const AnimParam&) const = default;
};

// The light-direction groups of the drop shadow, inside shadow and edge highlight carry a
// switch between value 2 and the animate flag; the switch does not animate.
template <class T>
struct AnimParamSw {
  T v1;
  T v2;
  int32_t enable;
  int32_t animate;
  int32_t curve;
  bool operator==(const AnimParamSw&) const = default;
};

using AnimFloat = AnimParam<float>;
using AnimInt = AnimParam<int32_t>;
using AnimIntSw = AnimParamSw<int32_t>;

// A curve: point k at time T[k] (percent of the frame range) and level L[k] (percent of
// the way from value 1 to value 2). T[0] = 0 and T[5] = 100 always; points 1..4 are
// inactive when T is negative (then L is -1). Active points 1..4 come first, in
// ascending T. StepReso: 0 = continuous, 1 = constant value 1, n >= 2 = n levels.
struct AnimCurve {
  int32_t T[6] = {0, -1, -1, -1, -1, 100};
  int32_t L[6] = {0, -1, -1, -1, -1, 100};
  int32_t StepReso = 0;

  void Reset() { *this = AnimCurve(); }
  bool operator==(const AnimCurve&) const = default;
};

using CurveSet = AnimCurve[kCurveCount];

// Fraction 0..1 of the way from value 1 to value 2 at frame i of n (n >= 2, 0 <= i < n).
// Out-of-range arguments give a finite value in 0..1 rather than undefined results.
float EvaluateCurve(const AnimCurve& curve, int i, int n);

// Interpolation with fraction f: float a + (b - a) * f; int float(a) + float(b - a) * f
// truncated toward zero (saturated at the int range).
float Interpolate(float a, float b, float f);
int32_t Interpolate(int32_t a, int32_t b, float f);

// The value of a group at frame i of n: value 1 when n < 2 or the group is not animated,
// otherwise the interpolation along curves[curve]. A curve selector outside 0..4 uses
// curve 0.
float AnimValue(const AnimParam<float>& p, const AnimCurve* curves, int i, int n);
int32_t AnimValue(const AnimParam<int32_t>& p, const AnimCurve* curves, int i, int n);
int32_t AnimValue(const AnimParamSw<int32_t>& p, const AnimCurve* curves, int i, int n);

}  // namespace core
