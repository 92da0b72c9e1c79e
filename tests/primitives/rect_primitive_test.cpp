#include "render/primitives/rect_primitive.h"

#include <gtest/gtest.h>

#include "primitive_test_support.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

struct RectPixel {
  const char* what;
  int width, round, specular, diffuse;
  int x, y;
  uint32_t expected;
};

// Worked out from the outline formulas on a 16 x 16 raster (rx = ry = 8.5, m = 8), grey 100.
TEST(DrawRect, PixelsFollowTheOutlineFormulas) {
  const RectPixel cases[] = {
      {"square corner, highlight", 25, 0, 100, 0, 0, 0, 0xFFFFFFFFu},
      {"stroke body", 25, 0, 100, 0, 1, 1, 0xFFFFFFFFu},
      {"hole", 25, 0, 100, 0, 2, 2, 0x00646464u},
      {"softness 100 ramps the stroke", 25, 0, 100, 100, 1, 8, 0x51FFFFFFu},
      {"round 100: the corner is cut away", 25, 100, 0, 0, 1, 1, 0x00646464u},
      {"round 100: antialiased arc", 25, 100, 0, 0, 2, 2, 0xEC646464u},
      {"round 100: side of the ring", 25, 100, 100, 0, 0, 8, 0xFFFFFFFFu},
      {"width 100 leaves no hole: centre", 100, 0, 100, 0, 8, 8, 0xFF9C9C9Cu},
      {"width 100: highlight on the centre line", 100, 0, 100, 0, 3, 8, 0xFFFFFFFFu},
      {"width 100: rim", 100, 0, 100, 0, 0, 8, 0xFF9C9C9Cu},
  };
  for (const RectPixel& c : cases) {
    TestRaster r(16, 16);
    core::LayerParams p = GreyParams();
    p.PrimWidth = c.width;
    p.PrimRound = c.round;
    p.PrimSpecular = c.specular;
    p.PrimDiffuse = c.diffuse;
    render::DrawRect(r.canvas, p);
    EXPECT_EQ(r.At(c.x, c.y), c.expected) << c.what;
  }
}

TEST(DrawRect, RoundHundredOnASquareIsARing) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 20;
  p.PrimRound = 100;
  TestRaster r(32, 32);
  render::DrawRect(r.canvas, p);
  // Symmetric under a quarter turn, and the corners are empty.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(r.Alpha(x, y), r.Alpha(31 - y, x)) << x << "," << y;
  EXPECT_EQ(r.Alpha(1, 1), 0);
  EXPECT_EQ(r.Alpha(16, 16), 0);
  EXPECT_EQ(r.Alpha(1, 16), 255);
}

TEST(DrawRect, AspectClampsAndNarrowsHorizontally) {
  core::LayerParams p = GreyParams();
  p.PrimAspect = 99;
  TestRaster a99(24, 24), a150(24, 24);
  render::DrawRect(a99.canvas, p);
  p.PrimAspect = 150;
  render::DrawRect(a150.canvas, p);
  EXPECT_EQ(a99.bitmap.pixels, a150.bitmap.pixels);
  p.PrimAspect = 50;
  TestRaster r(24, 24);
  render::DrawRect(r.canvas, p);
  EXPECT_EQ(r.Alpha(0, 12), 0);
  EXPECT_GT(r.Alpha(12, 0), 0);
}

TEST(DrawRect, NegativeWidthAndSoftnessStayFinite) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = -50;
  p.PrimDiffuse = -300;
  p.PrimSpecular = 100;
  TestRaster r(16, 16), zero(16, 16);
  render::DrawRect(r.canvas, p);
  p.PrimWidth = 0;
  p.PrimDiffuse = 0;
  render::DrawRect(zero.canvas, p);
  EXPECT_EQ(r.bitmap.pixels, zero.bitmap.pixels) << "negative values act as 0";
}

}  // namespace
