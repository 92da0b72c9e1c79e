#include "render/primitives/round_face_primitive.h"

#include <gtest/gtest.h>

#include "primitive_test_support.h"

namespace {

using primtest::GreyParams;
using primtest::TestRaster;

TEST(DrawRoundFace, DefaultsGiveAFlatDiscWithAOnePixelEdge) {
  TestRaster r(64, 64);
  core::LayerParams p;  // red, Specular 0, Emboss 0, Diffuse 0
  render::DrawRoundFace(r.canvas, p, {}, render::kRoundFaceFlat);
  EXPECT_EQ(r.At(32, 32), 0xFFFF0000u);
  EXPECT_EQ(r.At(0, 0), 0x00FF0000u);  // colour written also where transparent
  EXPECT_EQ(r.At(0, 32), 0xFDFF0000u);
  EXPECT_EQ(r.At(63, 32), 0xFDFF0000u);
  EXPECT_EQ(r.At(1, 32), 0xFFFF0000u);
  // Every pixel is red; only the rim pixels have partial alpha.
  int partial = 0;
  for (uint32_t px : r.bitmap.pixels) {
    EXPECT_EQ(px & 0xFFFFFFu, 0xFF0000u);
    const uint32_t a = px >> 24;
    if (a != 0 && a != 255) ++partial;
  }
  EXPECT_GT(partial, 0);
  EXPECT_LT(partial, 4 * 64);
}

struct FacePixel {
  const char* what;
  int specular, emboss, embossDiffuse, diffuse, aspect;
  int x, y;
  uint32_t expected;
};

// Worked out from the round-face formulas on a 16 x 16 raster, grey 100, flat mode.
TEST(DrawRoundFace, FlatModePixelsFollowTheFormulas) {
  const FacePixel cases[] = {
      {"gradient: brightest toward the top-left", 100, 0, 0, 0, 0, 3, 3, 0xFFEBEBEBu},
      {"gradient: near the centre", 100, 0, 0, 0, 0, 6, 6, 0xFF919191u},
      {"gradient: darker toward the bottom-right", 100, 0, 0, 0, 0, 9, 9, 0xFF373737u},
      {"raised bevel lit on the left", 0, 50, 0, 0, 0, 1, 8, 0xFF7F7F7Fu},
      {"raised bevel, rim pixel", 0, 50, 0, 0, 0, 0, 8, 0xF9818181u},
      {"raised bevel dark on the right", 0, 50, 0, 0, 0, 14, 8, 0xFF000000u},
      {"sunken bevel dark on the left", 0, -50, 0, 0, 0, 1, 8, 0xFF000000u},
      {"face inside the bevel untouched", 0, 50, 0, 0, 0, 5, 8, 0xFF646464u},
      {"bevel softness blends face into bevel", 0, 50, 50, 0, 0, 2, 8, 0xFF777777u},
      {"emboss 100 acts as 99", 0, 100, 0, 0, 0, 7, 8, 0xFF212121u},
      {"edge softness 50", 0, 0, 0, 50, 0, 1, 8, 0x8B646464u},
      {"edge softness 50, inner end of the ramp", 0, 0, 0, 50, 0, 3, 8, 0xF3646464u},
      {"aspect 50: rim moved inward", 0, 0, 0, 0, 50, 4, 8, 0xFC646464u},
      {"aspect 50: outside", 0, 0, 0, 0, 50, 3, 8, 0x00646464u},
  };
  for (const FacePixel& c : cases) {
    TestRaster r(16, 16);
    core::LayerParams p = GreyParams();
    p.PrimSpecular = c.specular;
    p.PrimEmboss = c.emboss;
    p.PrimEmbossDiffuse = c.embossDiffuse;
    p.PrimDiffuse = c.diffuse;
    p.PrimAspect = c.aspect;
    render::DrawRoundFace(r.canvas, p, {}, render::kRoundFaceFlat);
    EXPECT_EQ(r.At(c.x, c.y), c.expected) << c.what;
  }
}

std::vector<uint32_t> Face(int mode, core::LayerParams p, int w = 32, int h = 32) {
  TestRaster r(w, h);
  render::DrawRoundFace(r.canvas, p, {}, mode);
  return r.bitmap.pixels;
}

TEST(DrawRoundFace, EmbossBeyondHundredActsAsHundredAndHundredAsNinetyNine) {
  for (int mode : {0, 1, 2}) {
    core::LayerParams p = GreyParams();
    p.PrimSpecular = 40;
    p.PrimEmboss = 99;
    const auto e99 = Face(mode, p);
    p.PrimEmboss = 100;
    EXPECT_EQ(Face(mode, p), e99) << "mode " << mode;
    p.PrimEmboss = 250;
    EXPECT_EQ(Face(mode, p), e99) << "mode " << mode;
    p.PrimEmboss = -99;
    const auto s99 = Face(mode, p);
    p.PrimEmboss = -100;
    EXPECT_EQ(Face(mode, p), s99) << "mode " << mode;
    EXPECT_NE(s99, e99);
  }
}

TEST(DrawRoundFace, AspectNinetyNineAndOneHundredFiftyAgreeAndPositiveNarrowsHorizontally) {
  for (int mode : {0, 1, 2}) {
    core::LayerParams p = GreyParams();
    p.PrimAspect = 99;
    const auto a99 = Face(mode, p);
    p.PrimAspect = 150;
    EXPECT_EQ(Face(mode, p), a99);
    p.PrimAspect = 40;
    TestRaster r(32, 32);
    render::DrawRoundFace(r.canvas, p, {}, mode);
    EXPECT_EQ(r.Alpha(3, 16), 0) << "narrowed horizontally";
    EXPECT_EQ(r.Alpha(16, 1), 255) << "full height kept";
    p.PrimAspect = -40;
    TestRaster v(32, 32);
    render::DrawRoundFace(v.canvas, p, {}, mode);
    EXPECT_EQ(v.Alpha(16, 3), 0) << "negative narrows vertically";
    EXPECT_EQ(v.Alpha(1, 16), 255);
  }
}

// The pixel of highest red value over the covered part of the face.
std::pair<int, int> BrightestPixel(const TestRaster& r) {
  int best = -1, bx = 0, by = 0;
  for (int y = 0; y < r.bitmap.height; ++y)
    for (int x = 0; x < r.bitmap.width; ++x)
      if (r.Alpha(x, y) == 255 && r.Red(x, y) > best) {
        best = r.Red(x, y);
        bx = x;
        by = y;
      }
  return {bx, by};
}

TEST(DrawRoundFace, SphereHighlightFollowsTheLight) {
  core::LayerParams p = GreyParams(120);
  p.PrimSpecular = 30;
  p.PrimSpecWidth = 50;
  p.PrimAmbient = 20;
  p.PrimLightDir = -50;
  TestRaster up(64, 64);
  render::DrawRoundFace(up.canvas, p, {}, render::kRoundFaceSphere);
  const auto [ux, uy] = BrightestPixel(up);
  EXPECT_LT(ux, 32);
  EXPECT_LT(uy, 32);
  // The light lies on the diagonal, so the ball is symmetric about it.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < y; ++x) ASSERT_EQ(up.At(x, y), up.At(y, x)) << x << "," << y;

  p.PrimLightDir = 50;
  TestRaster down(64, 64);
  render::DrawRoundFace(down.canvas, p, {}, render::kRoundFaceSphere);
  const auto [dx, dy] = BrightestPixel(down);
  EXPECT_GT(dx, 32);
  EXPECT_GT(dy, 32);
}

TEST(DrawRoundFace, SpecWidthZeroRemovesTheHighlights) {
  for (int mode : {1, 2}) {
    core::LayerParams p = GreyParams();
    p.PrimSpecWidth = 0;
    p.PrimSpecular = 100;
    const auto withSpecular = Face(mode, p);
    p.PrimSpecular = 0;
    EXPECT_EQ(Face(mode, p), withSpecular) << "mode " << mode;
  }
}

TEST(DrawRoundFace, MetalLobesAreBrightAlongTheFallingDiagonal) {
  core::LayerParams p = GreyParams();
  p.PrimAmbient = 0;
  p.PrimSpecular = 0;
  TestRaster r(64, 64);
  render::DrawRoundFace(r.canvas, p, {}, render::kRoundFaceMetal);
  const int topLeft = r.Red(16, 16), bottomRight = r.Red(47, 47);
  const int topRight = r.Red(47, 16), bottomLeft = r.Red(16, 47);
  EXPECT_EQ(topLeft, bottomRight);
  EXPECT_EQ(topRight, bottomLeft);
  // g = 1 on the diagonal: v = 255 + 0 - 256 = -1 over grey 100; g = 0 across it: -256.
  EXPECT_EQ(topLeft, 99);
  EXPECT_EQ(topRight, 0);
}

TEST(DrawRoundFace, DegenerateRastersGiveDefinedPixels) {
  for (int mode : {0, 1, 2})
    for (auto [w, h] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 2}}) {
      core::LayerParams p = GreyParams();
      p.PrimEmboss = 60;
      p.PrimSpecular = 80;
      p.PrimDiffuse = 100;
      const auto a = Face(mode, p, w, h);
      EXPECT_EQ(Face(mode, p, w, h), a);  // deterministic, and clean under the sanitizers
    }
}

}  // namespace
