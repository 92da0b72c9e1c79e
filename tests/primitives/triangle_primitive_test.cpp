#include "render/primitives/triangle_primitive.h"

#include <gtest/gtest.h>

#include <memory>

#include "primitive_test_support.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

// 16 x 16, width 50 (half base 4), length 75 (height 12), specular 100, grey 100.
TEST(DrawTriangle, PixelsFollowTheFormulas) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 50;
  p.PrimLength = 75;
  p.PrimSpecular = 100;
  TestRaster r(16, 16);
  render::DrawTriangle(r.canvas, p, {});
  struct {
    const char* what;
    int x, y;
    uint32_t expected;
  } cases[] = {
      {"apex: half covered, shade 127", 8, 0, 0x7FE3E3E3u},
      {"apex is symmetric", 7, 0, 0x7FE3E3E3u},
      {"axis: full shade", 8, 6, 0xFFFFFFFFu},
      {"slanted edge", 5, 6, 0x7F8E8E8Eu},
      {"outside the edge", 4, 6, 0x00646464u},
      {"last row inside (y = H)", 8, 12, 0xFFFFFFFFu},
      {"below the base", 8, 13, 0x00646464u},
  };
  for (const auto& c : cases) EXPECT_EQ(r.At(c.x, c.y), c.expected) << c.what;
}

TEST(DrawTriangle, ShadeStopsAt254EvenWithABrightTexture) {
  // A texture that is white everywhere: offset (255 - 128) * 100 / 100 = 127.
  core::TextureEntry white;
  white.Width = 2;
  white.Height = 2;
  white.Heights.assign(4, 255);
  white.Loaded = true;
  render::LayerTexture tex;
  tex.entry = &white;
  tex.depth = 100;
  tex.zoom = 100;

  core::LayerParams p = GreyParams(0);
  p.PrimWidth = 100;
  p.PrimLength = 100;
  p.PrimSpecular = 100;
  TestRaster r(16, 16);
  render::DrawTriangle(r.canvas, p, tex);
  int maxRed = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) maxRed = std::max(maxRed, r.Red(x, y));
  EXPECT_EQ(maxRed, 254);
}

TEST(DrawTriangle, ZeroLengthIsTransparentButKeepsTheColour) {
  for (int length : {0, -20}) {
    core::LayerParams p = GreyParams();
    p.PrimLength = length;
    TestRaster r(8, 8);
    render::DrawTriangle(r.canvas, p, {});
    for (uint32_t px : r.bitmap.pixels) EXPECT_EQ(px, 0x00646464u) << length;
  }
}

TEST(DrawTriangle, SoftnessHundredRampsFromTheAxis) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 50;
  p.PrimLength = 75;
  p.PrimDiffuse = 100;
  TestRaster r(16, 16);
  render::DrawTriangle(r.canvas, p, {});
  // Row 12: hw = 5, inner 0: alpha = int((1 - D / 5) * 255).
  EXPECT_EQ(r.Alpha(4, 12), 0x4C);
  EXPECT_EQ(r.Alpha(6, 12), 0xB2);
  EXPECT_EQ(r.Alpha(7, 12), 0xE5);
  EXPECT_EQ(r.Alpha(8, 12), 0xE5);
}

}  // namespace
