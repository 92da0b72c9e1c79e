#include "render/primitives/circle_primitive.h"

#include <gtest/gtest.h>

#include "primitive_test_support.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

struct CirclePixel {
  const char* what;
  int width, specular, diffuse, aspect;
  int x, y;
  uint32_t expected;
};

// Values worked out from the ring formulas on a 16 x 16 raster (cx = cy = 8), grey 100.
TEST(DrawCircle, PixelsFollowTheRingFormulas) {
  const CirclePixel cases[] = {
      {"outer rim, outer half of the highlight", 25, 100, 0, 0, 0, 8, 0x6EFFFFFFu},
      {"one pixel in, still brightened", 25, 100, 0, 0, 1, 8, 0x92B8B8B8u},
      {"inside the hole", 25, 100, 0, 0, 2, 8, 0x00646464u},
      {"centre of the hole", 25, 100, 0, 0, 8, 8, 0x00646464u},
      {"width 100 has no hole: centre lit fully", 100, 100, 0, 0, 8, 8, 0xFFFFFFFFu},
      {"width 100, next to the rim", 100, 100, 0, 0, 1, 8, 0xFFCCCCCCu},
      {"diffuse 100 fades the rim", 50, 0, 100, 0, 0, 8, 0x12646464u},
      {"diffuse 100, ring body", 50, 0, 100, 0, 2, 8, 0xBA646464u},
      {"diffuse 100 fades toward the hole", 50, 0, 100, 0, 3, 8, 0x18646464u},
      {"aspect 50 moves the rim inward", 25, 50, 0, 50, 0, 8, 0x00646464u},
      {"aspect 50, rim pixel", 25, 50, 0, 50, 4, 8, 0x62B3B3B3u},
      {"aspect 50, ring body", 25, 50, 0, 50, 5, 8, 0xA69A9A9Au},
  };
  for (const CirclePixel& c : cases) {
    TestRaster r(16, 16);
    core::LayerParams p = GreyParams();
    p.PrimWidth = c.width;
    p.PrimSpecular = c.specular;
    p.PrimDiffuse = c.diffuse;
    p.PrimAspect = c.aspect;
    render::DrawCircle(r.canvas, p);
    EXPECT_EQ(r.At(c.x, c.y), c.expected) << c.what;
  }
}

TEST(DrawCircle, RingIsSymmetricAndAspectClamps) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 30;
  p.PrimSpecular = 60;
  p.PrimDiffuse = 40;
  TestRaster plain(32, 32);
  render::DrawCircle(plain.canvas, p);
  EXPECT_TRUE(primtest::MirrorSymmetric(plain, true));
  EXPECT_TRUE(primtest::MirrorSymmetric(plain, false));

  p.PrimAspect = 99;
  TestRaster a99(32, 32);
  render::DrawCircle(a99.canvas, p);
  p.PrimAspect = 150;
  TestRaster a150(32, 32);
  render::DrawCircle(a150.canvas, p);
  EXPECT_EQ(a99.bitmap.pixels, a150.bitmap.pixels);
}

}  // namespace
