#include "render/effects/layer_frame.h"

#include <gtest/gtest.h>

namespace render {
namespace {

TEST(PlanPasses, AnimStepFourOverThirtyOneFrames) {
  core::LayerParams l;
  l.AnimStep = 4;
  for (int frame = 0; frame < 31; ++frame) {
    const PassPlan plan = PlanPasses(l, frame, 31);
    const int expected = frame < 10 ? 0 : frame < 20 ? 1 : frame < 30 ? 2 : 3;
    EXPECT_EQ(plan.firstIndex, expected) << frame;
    EXPECT_EQ(plan.passes, 1);
    EXPECT_EQ(plan.passCount, 4);
  }
  EXPECT_EQ(PlanPasses(l, 0, 1).firstIndex, 0);  // one frame: no division by zero
}

TEST(PlanPasses, UnfoldAndDefaultModes) {
  struct Case {
    int32_t unfold, animStep, frame, count;
    PassPlan expected;
  };
  const Case cases[] = {
      {0, 0, 7, 31, {7, 1, 31}},                     // one pass per frame
      {1, 0, 7, 31, {0, 31, 31}},                    // every frame of the animation in every frame
      {1, 3, 7, 31, {0, 3, 3}},                      // every step
      {0, -2, 7, 31, {7, 1, 31}},                    // a negative step count means one per frame
      {1, 5000, 0, 5, {0, kMaxUnfoldPasses, 5000}},  // hostile step counts are bounded
  };
  for (const Case& c : cases) {
    core::LayerParams l;
    l.Unfold = c.unfold;
    l.AnimStep = c.animStep;
    const PassPlan p = PlanPasses(l, c.frame, c.count);
    EXPECT_EQ(p.firstIndex, c.expected.firstIndex) << c.unfold << "/" << c.animStep;
    EXPECT_EQ(p.passes, c.expected.passes) << c.unfold << "/" << c.animStep;
    EXPECT_EQ(p.passCount, c.expected.passCount) << c.unfold << "/" << c.animStep;
  }
}

TEST(FrameMask, InclusiveLimitsOverFrameFractions) {
  core::LayerParams l;
  l.UseFMask = 1;
  l.FMaskStart = 0.0f;
  l.FMaskStop = 50.0f;
  const bool expected[] = {true, true, true, false, false};  // positions 0, 25, 50, 75, 100
  for (int f = 0; f < 5; ++f) EXPECT_EQ(FrameMaskShows(l, f, 5), expected[f]) << f;
  l.FMaskStart = 10.0f;
  EXPECT_FALSE(FrameMaskShows(l, 0, 1));  // one frame sits at position 0
  l.UseFMask = 0;
  EXPECT_TRUE(FrameMaskShows(l, 4, 5));
}

TEST(EvaluateLayerParams, OnePassUsesFirstValuesAndConversions) {
  core::LayerParams l;
  l.Zoom = {50.0f, 200.0f, 1, 0};
  l.Alpha = {100, 0, 1, 0};
  l.Hue = {-90, 180, 1, 0};
  l.Angle = {90.0f, 180.0f, 1, 0};
  const core::AnimCurve curves[core::kCurveCount] = {};
  const LayerFrameParams one = EvaluateLayerParams(l, curves, 0, 1);
  EXPECT_EQ(one.zoomX, 50.0f);
  EXPECT_EQ(one.zoomY, 50.0f);  // follows X without ZoomXYSepa
  EXPECT_EQ(one.alpha, 100);
  EXPECT_EQ(one.hue, 1152);  // -90 deg -> -384 -> +1536
  EXPECT_EQ(one.angle, 90.0 * 3.1415927 / 180);
  EXPECT_EQ(one.fit, 1);

  // Four passes: alpha 100, 66, 33, 0; hue 180 at the end is 768; angle in double.
  const int alphas[] = {100, 66, 33, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(EvaluateLayerParams(l, curves, i, 4).alpha, alphas[i]) << i;
  const LayerFrameParams last = EvaluateLayerParams(l, curves, 3, 4);
  EXPECT_EQ(last.hue, 768);
  EXPECT_DOUBLE_EQ(last.angle, 3.1415927);
  EXPECT_EQ(last.zoomX, 200.0f);

  l.ZoomXYSepa = 1;
  l.ZoomY = {10.0f, 20.0f, 0, 0};
  l.Primitive = core::kPrimImage;
  l.AutoFit = 0;
  const LayerFrameParams sepa = EvaluateLayerParams(l, curves, 3, 4);
  EXPECT_EQ(sepa.zoomY, 10.0f);
  EXPECT_EQ(sepa.fit, 0);
}

}  // namespace
}  // namespace render
