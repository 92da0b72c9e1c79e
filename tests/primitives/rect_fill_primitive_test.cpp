#include "render/primitives/rect_fill_primitive.h"

#include <gtest/gtest.h>

#include "primitive_test_support.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

struct FillPixel {
  const char* what;
  int round, emboss, embossDiffuse, specular, diffuse;
  int x, y;
  uint32_t expected;
};

// Worked out from the face and bevel formulas on a 16 x 16 raster (rx = ry = 8), grey 100.
TEST(DrawRectFill, PixelsFollowTheFaceAndBevelFormulas) {
  const FillPixel cases[] = {
      {"raised bevel, left edge", 0, 25, 0, 50, 0, 0, 8, 0xFFB3B3B3u},
      {"raised bevel, blended into the face", 0, 25, 0, 50, 0, 2, 8, 0xFF8C8C8Cu},
      {"face gradient right of the centre", 0, 25, 0, 50, 0, 8, 8, 0xFF5C5C5Cu},
      {"raised bevel, right edge is dark", 0, 25, 0, 50, 0, 15, 8, 0xFF000000u},
      {"sunken bevel, left edge is dark", 0, -25, 0, 0, 0, 0, 8, 0xFF000000u},
      {"sunken bevel, right edge is lit", 0, -25, 0, 0, 0, 15, 8, 0xFFB3B3B3u},
      {"square bevel corner", 0, 25, 0, 0, 0, 1, 1, 0xFFBABABAu},
      {"rounded corner cut away", 50, 25, 50, 0, 0, 0, 0, 0x00DEDEDEu},
      {"rounded corner, antialiased", 50, 25, 50, 0, 0, 1, 1, 0x53DEDEDEu},
      {"rounded corner, bevel", 50, 25, 50, 0, 0, 2, 2, 0xFF9E9E9Eu},
      {"softness 100 at the rim", 0, 0, 0, 0, 100, 0, 8, 0x0E646464u},
      {"softness 100 halfway", 0, 0, 0, 0, 100, 4, 8, 0x86646464u},
      {"softness 100 at the centre line", 0, 0, 0, 0, 100, 7, 8, 0xE0646464u},
  };
  for (const FillPixel& c : cases) {
    TestRaster r(16, 16);
    core::LayerParams p = GreyParams();
    p.PrimRound = c.round;
    p.PrimEmboss = c.emboss;
    p.PrimEmbossDiffuse = c.embossDiffuse;
    p.PrimSpecular = c.specular;
    p.PrimDiffuse = c.diffuse;
    render::DrawRectFill(r.canvas, p, {});
    EXPECT_EQ(r.At(c.x, c.y), c.expected) << c.what;
  }
}

TEST(DrawRectFill, SoftnessHundredFadesLinearlyInBothAxes) {
  core::LayerParams p = GreyParams();
  p.PrimDiffuse = 100;
  TestRaster r(32, 32);
  render::DrawRectFill(r.canvas, p, {});
  // Along the centre lines the alpha rises in equal steps (255 / 16 per pixel) toward the
  // centre; the other axis' ramp, applied after, costs at most one level.
  for (int i = 0; i < 15; ++i) {
    const int step = r.Alpha(i + 1, 16) - r.Alpha(i, 16);
    EXPECT_GE(step, 15) << i;
    EXPECT_LE(step, 16) << i;
    EXPECT_NEAR(r.Alpha(i, 16), r.Alpha(16, i), 1) << i;
  }
}

TEST(DrawRectFill, AspectClampsAndNarrowsHorizontally) {
  core::LayerParams p = GreyParams();
  p.PrimEmboss = 20;
  p.PrimAspect = 99;
  TestRaster a99(24, 24), a150(24, 24);
  render::DrawRectFill(a99.canvas, p, {});
  p.PrimAspect = 150;
  render::DrawRectFill(a150.canvas, p, {});
  EXPECT_EQ(a99.bitmap.pixels, a150.bitmap.pixels);
  p.PrimAspect = 50;
  TestRaster r(24, 24);
  render::DrawRectFill(r.canvas, p, {});
  EXPECT_EQ(r.Alpha(3, 12), 0);
  EXPECT_EQ(r.Alpha(12, 0), 255);
}

TEST(DrawRectFill, ExtremeBevelsStayFinite) {
  // Odd sizes put pixel centres exactly on the bevel corner; emboss beyond 100 turns the
  // whole face into bevel; a softness outside 0..100 acts as its bound.
  for (int emboss : {1, 100, 400, -400})
    for (int size : {9, 15, 16}) {
      core::LayerParams p = GreyParams();
      p.PrimEmboss = emboss;
      TestRaster r(size, size);
      render::DrawRectFill(r.canvas, p, {});
      EXPECT_EQ(r.Alpha(size / 2, size / 2), 255);
      p.PrimEmbossDiffuse = 300;
      TestRaster hi(size, size), bound(size, size);
      render::DrawRectFill(hi.canvas, p, {});
      p.PrimEmbossDiffuse = 100;
      render::DrawRectFill(bound.canvas, p, {});
      EXPECT_EQ(hi.bitmap.pixels, bound.bitmap.pixels);
    }
}

}  // namespace
