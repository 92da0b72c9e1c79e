#include "render/primitives/radiate_line_primitive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "primitive_test_support.h"
#include "render/primitives/primitive_helpers.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

// The stroke star written out literally: every pixel measured against every stroke.
std::vector<uint32_t> LiteralStar(const core::LayerParams& p, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
  const float cx = w / 2.0f, cy = h / 2.0f;
  const int a = render::ClampAspect(p.PrimAspect);
  const float t = p.PrimWidth * cx / 200 + 1;
  const float ti = (t - 1) * (1 - p.PrimDiffuse / 100.0f);
  const float L = std::max(h * static_cast<float>(p.PrimLength) / 200, t);
  float Sx = 1, Sy = 1;
  if (a > 0) Sx = (100 - a) / 100.0f;
  if (a < 0) Sy = (a + 100) / 100.0f;
  Sx = Sx * w / h;
  std::vector<std::array<float, 4>> strokes;
  auto add = [&](float phi) {
    float x1 = 0, y1 = t - cy, x2 = 0, y2 = L - cy;
    render::RotateDegrees(x1, y1, phi);
    render::RotateDegrees(x2, y2, phi);
    strokes.push_back({x1 * Sx + cx, y1 * Sy + cy, x2 * Sx + cx, y2 * Sy + cy});
  };
  add(0);
  for (int n = 1; n * p.PrimAngleStep <= 180; ++n) {
    add(n * p.PrimAngleStep);
    add(-n * p.PrimAngleStep);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = std::numeric_limits<float>::max();
      for (const auto& s : strokes)
        d = std::min(d, render::SegmentDistance(s[0], s[1], s[2], s[3], x + 0.5f, y + 0.5f));
      uint32_t px = render::RgbWord(p.ColR, p.ColG, p.ColB);
      if (d < t) {
        const int g = static_cast<int>((t - d) / t * 255) * p.PrimSpecular / 100;
        const int alpha = d < ti ? 255 : 255 - static_cast<int>((d - ti) / (t - ti) * 255);
        px = render::WithAlpha(render::Brighten(p.ColR, p.ColG, p.ColB, g), alpha);
      }
      out[static_cast<size_t>(y) * w + x] = px;
    }
  return out;
}

TEST(DrawRadiateLine, EqualsTheLiteralStarOnRandomParameters) {
  std::mt19937 rng(7);
  for (int i = 0; i < 30; ++i) {
    core::LayerParams p = GreyParams(static_cast<int>(rng() % 256));
    p.PrimWidth = static_cast<int>(rng() % 40);
    p.PrimLength = static_cast<int>(rng() % 110);
    p.PrimSpecular = static_cast<int>(rng() % 101);
    p.PrimDiffuse = static_cast<int>(rng() % 101);
    p.PrimAspect = static_cast<int>(rng() % 160) - 80;
    p.PrimAngleStep = static_cast<float>(5 + rng() % 90) + 0.5f;
    const int w = 16 + static_cast<int>(rng() % 24), h = 16 + static_cast<int>(rng() % 24);
    TestRaster r(w, h);
    render::DrawRadiateLine(r.canvas, p);
    EXPECT_EQ(r.bitmap.pixels, LiteralStar(p, w, h)) << "case " << i;
  }
}

// Count of separate covered runs on a circle around the centre, walked from the top once
// round; the run around the top is counted when the walk re-enters it at the end.
int StrokesAround(const TestRaster& r, float rad) {
  const int w = r.bitmap.width;
  int runs = 0;
  bool prev = false;
  for (int i = 0; i <= 7200; ++i) {
    const double a = 2 * M_PI * i / 7200;
    const int x = static_cast<int>(w / 2 + rad * std::sin(a)),
              y = static_cast<int>(w / 2 - rad * std::cos(a));
    const bool covered = r.Alpha(x, y) != 0;
    if (covered && !prev && i > 0) ++runs;
    prev = covered;
  }
  return runs;
}

TEST(DrawRadiateLine, AngleStepThirtyDrawsTwelveStrokes) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 2;
  p.PrimLength = 80;
  p.PrimAngleStep = 30;
  TestRaster r(200, 200);
  render::DrawRadiateLine(r.canvas, p);
  // 0, +-30 ... +-150 and 180 (drawn twice, once for each sign).
  EXPECT_EQ(StrokesAround(r, 70), 12);
}

TEST(DrawRadiateLine, NonPositiveStepsDrawNothing) {
  for (float step : {0.0f, -30.0f, std::numeric_limits<float>::quiet_NaN()}) {
    core::LayerParams p = GreyParams();
    p.PrimAngleStep = step;
    TestRaster r(16, 16);
    render::DrawRadiateLine(r.canvas, p);
    for (uint32_t px : r.bitmap.pixels) EXPECT_EQ(px, 0u) << step;
  }
}

TEST(DrawRadiateLine, TinyStepsAreBoundedAndDrawADisc) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 4;
  p.PrimLength = 100;
  p.PrimAngleStep = 1e-7f;  // a running sum of this step would never reach 180
  TestRaster tiny(32, 32), bounded(32, 32);
  render::DrawRadiateLine(tiny.canvas, p);
  p.PrimAngleStep = render::kMinRadiateStep;
  render::DrawRadiateLine(bounded.canvas, p);
  EXPECT_EQ(tiny.bitmap.pixels, bounded.bitmap.pixels);
  EXPECT_EQ(tiny.Alpha(16, 8), 255);
  EXPECT_EQ(tiny.Alpha(8, 16), 255);
}

}  // namespace
