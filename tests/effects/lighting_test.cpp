#include "render/effects/lighting.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/primitives/primitive_helpers.h"

namespace render {
namespace {

using Pixels = std::vector<uint32_t>;

LightingParams Specular(int32_t degrees, int32_t density) {
  LightingParams p;
  p.light = DirectionVector(degrees);
  p.edge = p.light;
  p.specularDensity = density;
  return p;
}

TEST(DirectionVector, PointsAwayFromTheLight) {
  const LightVector down = DirectionVector(0);
  EXPECT_FLOAT_EQ(down.dx, 0.0f);
  EXPECT_FLOAT_EQ(down.dy, 1.0f);
  const LightVector left = DirectionVector(90);  // light from the right
  EXPECT_FLOAT_EQ(left.dx, -1.0f);
  EXPECT_NEAR(left.dy, 0.0f, 1e-6f);
}

// Light from above, density 100, h = 4: ny = -0.75, -0.25, 0.25, 0.75 gives deltas of
// 191, 63, -63, -191 on grey 128 (clamped to 255 and 0).
TEST(LightingPass, SpecularRowsFromAbove) {
  Pixels work(16, 0xFF808080u);
  LightingPass(work.data(), 4, 4, Specular(0, 100));
  const uint32_t rows[4] = {0xFFFFFFFFu, 0xFFBFBFBFu, 0xFF414141u, 0xFF000000u};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(work[y * 4 + x], rows[y]) << x << "," << y;
  }
}

TEST(LightingPass, SpecularFromTheRightBrightensTheRightSide) {
  Pixels work(16, 0x80808080u);
  LightingPass(work.data(), 4, 4, Specular(90, 100));
  const uint32_t columns[4] = {0x80000000u, 0x80414141u, 0x80BFBFBFu, 0x80FFFFFFu};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(work[y * 4 + x], columns[x]) << x << "," << y;
  }
}

TEST(LightingPass, ZeroDensitiesLeaveTheLayerUnchanged) {
  Pixels work = {0xFF102030u, 0x00FFFFFFu, 0x80A0B0C0u, 0x01020304u};
  const Pixels before = work;
  LightingParams p = Specular(30, 0);
  p.edgeOffset = 50;
  LightingPass(work.data(), 2, 2, p);
  EXPECT_EQ(work, before);
}

// 4 x 4, offset 50 gives r = 1; the lower two rows are opaque grey, the upper two
// transparent grey. The top edge of the opaque part (facing the light) brightens by
// sum div 9 * 20 div 20 = 85 (56 at the sides), the bottom row darkens as much.
TEST(LightingPass, EdgeHighlightBrightensLitEdges) {
  Pixels work(16, 0x00808080u);
  for (int i = 8; i < 16; ++i) work[i] = 0xFF808080u;
  LightingParams p = Specular(0, 0);
  p.edgeOffset = 50;
  p.edgeDensity = 20;
  LightingPass(work.data(), 4, 4, p);
  const Pixels expected = {
      0x00808080u, 0x00808080u, 0x00808080u, 0x00808080u,  //
      0x00B8B8B8u, 0x00D5D5D5u, 0x00D5D5D5u, 0x00B8B8B8u,  //
      0xFFB8B8B8u, 0xFFD5D5D5u, 0xFFD5D5D5u, 0xFFB8B8B8u,  //
      0xFF484848u, 0xFF2B2B2Bu, 0xFF2B2B2Bu, 0xFF484848u,
  };
  EXPECT_EQ(work, expected);
}

TEST(LightingPass, EdgeOffsetZeroHasNoEdgeTerm) {
  Pixels work(16, 0x00808080u);
  for (int i = 8; i < 16; ++i) work[i] = 0xFF808080u;
  const Pixels before = work;
  LightingParams p = Specular(0, 0);
  p.edgeDensity = 100;
  LightingPass(work.data(), 4, 4, p);
  EXPECT_EQ(work, before);
}

TEST(MakeLightingParams, EdgeDirectionOnlyWhenEnabled) {
  LayerFrameParams f;
  f.lightDir = 0;
  f.hilightDir = 90;
  EXPECT_FLOAT_EQ(MakeLightingParams(f, false).edge.dx, 0.0f);
  EXPECT_FLOAT_EQ(MakeLightingParams(f, true).edge.dx, -1.0f);
}

}  // namespace
}  // namespace render
