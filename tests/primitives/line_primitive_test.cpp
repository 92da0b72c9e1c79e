#include "render/primitives/line_primitive.h"

#include <gtest/gtest.h>

#include "primitive_test_support.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

struct LinePixel {
  const char* what;
  int length;
  int x, y;
  uint32_t expected;
};

// 16 x 16, width 50 (r = 2), specular 100, softness 50, grey 100.
TEST(DrawLine, PixelsFollowTheFormulas) {
  const LinePixel cases[] = {
      {"top cap edge", 50, 8, 0, 0x48999999u},       {"on the axis", 50, 8, 3, 0xFFFFFFFFu},
      {"side of the stroke", 50, 6, 3, 0x55A3A3A3u}, {"beside the stroke", 50, 5, 3, 0x00646464u},
      {"lower cap", 50, 8, 6, 0xDCFFFFFFu},          {"lower cap edge", 50, 8, 7, 0x48999999u},
      {"below the stroke", 50, 8, 8, 0x00646464u},
  };
  for (const LinePixel& c : cases) {
    core::LayerParams p = GreyParams();
    p.PrimWidth = 50;
    p.PrimLength = c.length;
    p.PrimSpecular = 100;
    p.PrimDiffuse = 50;
    TestRaster r(16, 16);
    render::DrawLine(r.canvas, p);
    EXPECT_EQ(r.At(c.x, c.y), c.expected) << c.what;
  }
}

TEST(DrawLine, LengthShorterThanTheWidthIsOneDotAtTheTop) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 50;
  p.PrimLength = 5;
  p.PrimSpecular = 100;
  TestRaster r(16, 16);
  render::DrawLine(r.canvas, p);
  const uint32_t column[] = {0x6B999999u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x6B999999u, 0x00646464u};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(r.At(8, y), column[y]) << y;
  // A dot, not a stroke: as wide as it is tall.
  int across = 0, down = 0;
  for (int i = 0; i < 16; ++i) {
    across += r.Alpha(i, 1) != 0;
    down += r.Alpha(8, i) != 0;
  }
  EXPECT_EQ(across, 4);
  EXPECT_EQ(down, 4);
}

TEST(DrawLine, ZeroOrNegativeWidthDrawsNothing) {
  for (int width : {0, -10}) {
    core::LayerParams p = GreyParams();
    p.PrimWidth = width;
    TestRaster r(8, 8);
    render::DrawLine(r.canvas, p);
    for (uint32_t px : r.bitmap.pixels) EXPECT_EQ(px >> 24, 0u);
  }
}

}  // namespace
