#include "render/primitives/wave_circle_primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "primitive_test_support.h"
#include "render/primitives/round_face_primitive.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

std::vector<uint32_t> Wave(core::LayerParams p, int w = 64, int h = 64) {
  TestRaster r(w, h);
  render::DrawWaveCircle(r.canvas, p, {});
  return r.bitmap.pixels;
}

// Number of alpha transitions 0 -> non-zero walking once around a circle of radius rad.
int DipsAround(const std::vector<uint32_t>& px, int w, float rad) {
  int dips = 0;
  bool prevCovered = true;
  const int steps = 3600;
  for (int i = 0; i <= steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    const int x = static_cast<int>(w / 2 + rad * std::sin(a)),
              y = static_cast<int>(w / 2 + rad * std::cos(a));
    const bool covered = (px[static_cast<size_t>(y * w + x)] >> 24) != 0;
    if (!covered && prevCovered) ++dips;
    prevCovered = covered;
  }
  return dips;
}

TEST(DrawWaveCircle, AngleStepSetsTheNumberOfDips) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 20;
  p.PrimAngleStep = 45;
  EXPECT_EQ(DipsAround(Wave(p, 128, 128), 128, 60), 8);
  p.PrimAngleStep = 30;
  EXPECT_EQ(DipsAround(Wave(p, 128, 128), 128, 60), 12);
  // A negative step gives the same rim as its magnitude.
  const auto positive = Wave(p);
  p.PrimAngleStep = -30;
  EXPECT_EQ(Wave(p), positive);
}

TEST(DrawWaveCircle, NoDepthOrNoStepIsAPlainDisc) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 0;
  const auto disc = Wave(p);
  EXPECT_EQ(DipsAround(disc, 64, 30), 0);
  for (float step : {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    p.PrimWidth = 30;
    p.PrimAngleStep = step;
    EXPECT_EQ(Wave(p), disc) << step;
  }
}

struct WavePixel {
  const char* what;
  int x, y;
  uint32_t expected;
};

// 15 x 15 (cx = cy = 7.5, R = 7.5), width 20, step 45, specular 100, grey 100. Column 7 is
// the vertical axis (u = 0), where the wave is 0 below the centre and at the top.
TEST(DrawWaveCircle, PixelsOnTheAxisFollowTheFormulas) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 20;
  p.PrimSpecular = 100;
  TestRaster r(15, 15);
  render::DrawWaveCircle(r.canvas, p, {});
  const WavePixel cases[] = {
      {"centre: no gradient offset", 7, 7, 0xFF646464u},
      // r = 7, Re = 7.5, inner 6.5: alpha 255 - int(0.5 * 255) = 128; d = int(-7 / 7.5 * 128) = -119.
      {"bottom rim", 7, 14, 0x80000000u},
      // The same distance above: d = +119.
      {"top rim", 7, 0, 0x80DBDBDBu},
  };
  for (const WavePixel& c : cases) EXPECT_EQ(r.At(c.x, c.y), c.expected) << c.what;
}

TEST(DrawWaveCircle, AspectClampsAndNarrowsHorizontally) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 10;
  p.PrimAspect = 99;
  const auto a99 = Wave(p);
  p.PrimAspect = 150;
  EXPECT_EQ(Wave(p), a99);
  p.PrimAspect = 50;
  TestRaster r(64, 64);
  render::DrawWaveCircle(r.canvas, p, {});
  EXPECT_EQ(r.Alpha(8, 32), 0);
  EXPECT_EQ(r.Alpha(32, 4), 255);
}

}  // namespace
