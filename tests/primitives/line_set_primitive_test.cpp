#include "render/primitives/line_set_primitive.h"

#include <gtest/gtest.h>

#include "primitive_test_support.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

// Column 8 of a 16 x 16 H-Lines raster, width 20 (t = 1.8), specular 100, grey 100.
TEST(DrawLineSet, StrokeOffsetsFollowTheStep) {
  struct {
    int step;
    uint32_t column[16];
  } cases[] = {
      {0,  // only the centre stroke
       {0, 0, 0, 0, 0, 0x00010101u, 0x4D8E8E8Eu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x4D8E8E8Eu, 0x00010101u, 0, 0, 0,
        0, 0}},
      {-5,
       {0, 0, 0, 0, 0, 0x00010101u, 0x4D8E8E8Eu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x4D8E8E8Eu, 0x00010101u, 0, 0, 0,
        0, 0}},
      {100,  // the centre stroke and one at each end of the span
       {0x80AAAAAAu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x1A727272u, 0, 0x00010101u, 0x4D8E8E8Eu, 0xFFFFFFFFu,
        0xFFFFFFFFu, 0x4D8E8E8Eu, 0x00010101u, 0, 0x1A727272u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x80AAAAAAu}},
      {50,
       {0x80AAAAAAu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x669C9C9Cu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x4D8E8E8Eu,
        0xFFFFFFFFu, 0xFFFFFFFFu, 0x4D8E8E8Eu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x669C9C9Cu, 0xFFFFFFFFu,
        0xFFFFFFFFu, 0x80AAAAAAu}},
  };
  for (const auto& c : cases) {
    core::LayerParams p = GreyParams();
    p.PrimWidth = 20;
    p.PrimSpecular = 100;
    p.PrimStep = c.step;
    TestRaster r(16, 16);
    render::DrawLineSet(r.canvas, p, false);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(r.At(8, y), c.column[y]) << "step " << c.step << " row " << y;
  }
}

TEST(DrawLineSet, RoundCapsEndTheStrokes) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 20;
  p.PrimSpecular = 100;
  p.PrimStep = 50;
  TestRaster r(16, 16);
  render::DrawLineSet(r.canvas, p, false);
  const uint32_t row[] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                          0xFFFEFEFEu, 0x38838383u, 0x00000000u, 0x00000000u};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.At(8 + i, 8), row[i]) << i;
  EXPECT_TRUE(primtest::MirrorSymmetric(r, true));
  EXPECT_TRUE(primtest::MirrorSymmetric(r, false));
}

TEST(DrawLineSet, VerticalIsTheTransposeAndTheAspectKeepsItsScreenMeaning) {
  core::LayerParams p = GreyParams();
  p.PrimWidth = 15;
  p.PrimSpecular = 70;
  p.PrimDiffuse = 30;
  p.PrimLength = 70;
  for (int aspect : {0, 40, -40}) {
    p.PrimAspect = aspect;
    TestRaster h(24, 24), v(24, 24);
    render::DrawLineSet(h.canvas, p, false);
    // The transpose of V-Lines with the opposite aspect is H-Lines.
    core::LayerParams q = p;
    q.PrimAspect = -aspect;
    render::DrawLineSet(v.canvas, q, true);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) ASSERT_EQ(h.At(x, y), v.At(y, x)) << aspect << ": " << x << "," << y;
  }
  // Positive aspect narrows horizontally in both.
  p.PrimAspect = 50;
  p.PrimLength = 100;
  TestRaster h(24, 24), v(24, 24);
  render::DrawLineSet(h.canvas, p, false);
  render::DrawLineSet(v.canvas, p, true);
  EXPECT_EQ(h.Alpha(1, 12), 0);
  EXPECT_EQ(v.Alpha(1, 12), 0);
  EXPECT_GT(v.Alpha(12, 1), 0);
}

TEST(DrawLineSet, AspectNinetyNineAndOneHundredFiftyAgree) {
  for (bool vertical : {false, true}) {
    core::LayerParams p = GreyParams();
    p.PrimAspect = 99;
    TestRaster a(20, 20), b(20, 20);
    render::DrawLineSet(a.canvas, p, vertical);
    p.PrimAspect = 150;
    render::DrawLineSet(b.canvas, p, vertical);
    EXPECT_EQ(a.bitmap.pixels, b.bitmap.pixels);
  }
}

}  // namespace
