#include "core/anim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace core {
namespace {

std::vector<float> Fractions(const AnimCurve& c, int n) {
  std::vector<float> f;
  for (int i = 0; i < n; ++i) f.push_back(EvaluateCurve(c, i, n));
  return f;
}

AnimCurve WithPoint(int t, int l) {
  AnimCurve c;
  c.T[1] = t;
  c.L[1] = l;
  return c;
}

TEST(AnimCurveTest, Fractions) {
  struct Case {
    const char* what;
    AnimCurve curve;
    int n;
    std::vector<float> expected;
  };
  AnimCurve step1;
  step1.StepReso = 1;
  AnimCurve step1WithPoint = WithPoint(50, 30);
  step1WithPoint.StepReso = 1;
  AnimCurve step2;
  step2.StepReso = 2;
  AnimCurve step3;
  step3.StepReso = 3;
  AnimCurve down;  // level 100 at the start, 0 at the end
  down.L[0] = 100;
  down.L[5] = 0;
  AnimCurve twoPoints = WithPoint(25, 0);
  twoPoints.T[2] = 75;
  twoPoints.L[2] = 100;
  const Case cases[] = {
      {"default", AnimCurve(), 5, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
      {"StepReso 1 with a point", step1WithPoint, 5, {0, 0, 0, 0, 0}},
      {"StepReso 1 plain", step1, 3, {0, 0, 0}},
      {"StepReso 2", step2, 5, {0, 0, 1, 1, 1}},
      {"StepReso 3", step3, 5, {0, 0, 0.5f, 1, 1}},
      {"one point", WithPoint(50, 100), 5, {0, 0.5f, 1, 1, 1}},
      {"falling", down, 3, {1, 0.5f, 0}},
      {"two points", twoPoints, 5, {0, 0, 0.5f, 1, 1}},
      {"two frames", AnimCurve(), 2, {0, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<float> got = Fractions(c.curve, c.n);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.what << " frame " << i;
  }
}

TEST(AnimCurveTest, DegenerateInputsStayFinite) {
  // A used point at T = 0 meets p = 0 with a zero-width segment.
  const float f = EvaluateCurve(WithPoint(0, 60), 0, 5);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_GE(f, 0.0f);
  EXPECT_LE(f, 1.0f);
  // Hostile file values: out-of-order points, huge StepReso.
  AnimCurve bad = WithPoint(80, 50);
  bad.T[2] = 10;
  bad.L[2] = 0;
  bad.StepReso = 200;
  for (float v : Fractions(bad, 7)) EXPECT_TRUE(std::isfinite(v));
  EXPECT_TRUE(std::isfinite(EvaluateCurve(AnimCurve(), 5, 1)));
}

TEST(AnimParamTest, ValueOverFrames) {
  AnimCurve curves[kCurveCount];
  curves[2].StepReso = 1;
  const AnimInt fall{100, 0, 1, 0};
  std::vector<int32_t> got;
  for (int i = 0; i < 4; ++i) got.push_back(AnimValue(fall, curves, i, 4));
  EXPECT_EQ(got, (std::vector<int32_t>{100, 66, 33, 0}));

  const AnimFloat angle{10.0f, 30.0f, 1, 0};
  EXPECT_FLOAT_EQ(AnimValue(angle, curves, 1, 3), 20.0f);
  EXPECT_FLOAT_EQ(AnimValue(angle, curves, 2, 3), 30.0f);

  // Value 1 whatever the curve: one frame, or not animated, or StepReso 1.
  const AnimFloat still{10.0f, 30.0f, 0, 0};
  EXPECT_EQ(AnimValue(still, curves, 2, 3), 10.0f);
  EXPECT_EQ(AnimValue(angle, curves, 0, 1), 10.0f);
  EXPECT_EQ(AnimValue(AnimFloat{10.0f, 30.0f, 1, 2}, curves, 2, 3), 10.0f);
  // A selector outside 0..4 falls back to the linear curve instead of reading past the table.
  EXPECT_FLOAT_EQ(AnimValue(AnimFloat{10.0f, 30.0f, 1, 9}, curves, 2, 3), 30.0f);
  // The switch of a light-direction group does not animate.
  EXPECT_EQ(AnimValue(AnimIntSw{-45, 45, 1, 1, 0}, curves, 1, 3), 0);
}

TEST(AnimParamTest, IntInterpolationTruncatesTowardZero) {
  EXPECT_EQ(Interpolate(0, -10, 0.55f), -5);
  EXPECT_EQ(Interpolate(0, 10, 0.55f), 5);
  EXPECT_EQ(Interpolate(INT32_MIN, INT32_MAX, 1.0f), INT32_MAX) << "no overflow in b - a";
}

}  // namespace
}  // namespace core
