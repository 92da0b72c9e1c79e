#include <gtest/gtest.h>

#include <vector>

#include "render/effects/drop_shadow.h"
#include "render/effects/inside_shadow.h"

namespace render {
namespace {

using Pixels = std::vector<uint32_t>;

// A 100 x 100 layer with an opaque 20 x 20 square at (40..59, 40..59).
Pixels SquareLayer() {
  Pixels work(100 * 100, 0u);
  for (int y = 40; y < 60; ++y) {
    for (int x = 40; x < 60; ++x) work[y * 100 + x] = 0xFF336699u;
  }
  return work;
}

DropShadowParams SpotFromAbove(int32_t density) {
  DropShadowParams p;
  p.dir = DirectionVector(0);
  p.offset = 10.0f;
  p.density = density;
  p.diffuse = 0;
  p.type = kShadowSpot;
  p.gradate = 100.0f;
  return p;
}

// Spot, density 50, offset 10 % of a 100 x 100 frame: the layer's alpha at half strength,
// 10 pixels lower; black for a positive density, white for a negative one.
TEST(DropShadow, SpotIsTheAlphaMovedAwayFromTheLight) {
  struct Case {
    int32_t density;
    uint32_t inside;
  };
  for (const Case& c : {Case{50, 0x7F000000u}, Case{-50, 0x7FFFFFFFu}}) {
    const Pixels work = SquareLayer();
    Pixels shape(work.size()), shadow(work.size());
    RenderDropShadow(shadow.data(), shape.data(), work.data(), 100, 100, SpotFromAbove(c.density));
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool inShadow = x >= 40 && x < 60 && y >= 50 && y < 70;
        ASSERT_EQ(shadow[y * 100 + x], inShadow ? c.inside : 0u) << c.density << " " << x << "," << y;
      }
    }
  }
}

TEST(DropShadow, ZeroDensityDrawsNothing) {
  const Pixels work = SquareLayer();
  Pixels shape(work.size(), 0u), shadow(work.size(), 0u);
  RenderDropShadow(shadow.data(), shape.data(), work.data(), 100, 100, SpotFromAbove(0));
  EXPECT_EQ(shadow, Pixels(work.size(), 0u));
}

// "Line" with gradate 100 and o = 10: copy k lies k pixels down with weight (11 - k) * 10,
// so one opaque pixel casts a column fading from 255 to 25.
TEST(ShadowExtrude, LineFadesAlongItsLength) {
  const int32_t w = 3, h = 14;
  Pixels in(w * h, 0u);
  in[1] = 0xFF000000u;  // (1, 0)
  Pixels out(w * h);
  ShadowExtrude(out.data(), in.data(), w, h, kShadowLine, 100.0f, 10.0f, 0.0f, 1.0f, 100, 0);
  const uint32_t column[h] = {0, 255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0, 0, 0};
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(out[y * w + 1], column[y] << 24) << y;
    EXPECT_EQ(out[y * w + 0], 0u) << y;
    EXPECT_EQ(out[y * w + 2], 0u) << y;
  }
}

TEST(ShadowExtrude, SpotSamplesBilinearly) {
  // A half-pixel offset sideways averages two neighbours' alphas.
  const Pixels in = {0xFF000000u, 0x00000000u, 0x00000000u, 0x00000000u};
  Pixels out(4);
  ShadowExtrude(out.data(), in.data(), 2, 2, kShadowSpot, 0.0f, 0.5f, 1.0f, 0.0f, 100, 0x00FFFFFFu);
  // (1, 0) samples x = 0.5: 127.5 -> 127; (0, 0) samples x = -0.5: 127.5 as well.
  EXPECT_EQ(out[0], 0x7FFFFFFFu);
  EXPECT_EQ(out[1], 0x7FFFFFFFu);
  EXPECT_EQ(out[2], 0x00FFFFFFu);
}

TEST(ShadowExtrude, HugeLineOffsetStaysBounded) {
  const Pixels in(16, 0xFF000000u);
  Pixels out(16);
  ShadowExtrude(out.data(), in.data(), 4, 4, kShadowLine, 0.0f, 1.0e12f, 0.0f, 1.0f, 100, 0);
  for (uint32_t p : out) EXPECT_EQ(p >> 24, 0u);  // every copy lies far outside
}

TEST(MakeDropShadowParams, OwnDirectionOnlyWhenEnabled) {
  LayerFrameParams f;
  f.lightDir = 0;
  f.shadowDir = 90;
  f.ishadowDir = 90;
  EXPECT_FLOAT_EQ(MakeDropShadowParams(f, false, kShadowSpot, 0).dir.dx, 0.0f);
  EXPECT_FLOAT_EQ(MakeDropShadowParams(f, true, kShadowSpot, 0).dir.dx, -1.0f);
  EXPECT_FLOAT_EQ(MakeInsideShadowParams(f, false).dir.dx, 0.0f);
  EXPECT_FLOAT_EQ(MakeInsideShadowParams(f, true).dir.dx, -1.0f);
}

// Offset 0, diffuse 0: interior pixels (inverse coverage 0) get nothing; only
// semi-transparent pixels receive some shadow, capped by their own alpha.
TEST(InsideShadow, WithoutOffsetOnlyPartialPixelsAreShaded) {
  const Pixels work = {0xFF808080u, 0x80808080u, 0x00808080u, 0x40808080u};
  Pixels shape(4), inner(4);
  InsideShadowParams p;
  p.density = 100;
  RenderInsideShadow(inner.data(), shape.data(), work.data(), 2, 2, p);
  // 0x80: inverse 127, limit 128 -> 127. 0x40: inverse 191, limit 64 -> 64.
  EXPECT_EQ(inner, (Pixels{0u, 0x7F000000u, 0u, 0x40000000u}));
}

// Light from above, o = 1 pixel: each pixel reads the inverse coverage one row up, so
// the shadow lines the inner top edge; above the buffer the fill (full shadow) is read.
TEST(InsideShadow, LinesTheInnerEdgeFacingTheLight) {
  struct Case {
    int32_t density;
    uint32_t shaded;
  };
  for (const Case& c : {Case{60, 0x99000000u}, Case{-60, 0x99FFFFFFu}}) {
    Pixels work(4 * 4, 0xFF808080u);
    for (int x = 0; x < 2; ++x) work[x] = 0u;  // (0, 0), (1, 0) transparent
    Pixels shape(16), inner(16);
    InsideShadowParams p;
    p.dir = DirectionVector(0);
    p.offset = 25.0f;
    p.density = c.density;
    RenderInsideShadow(inner.data(), shape.data(), work.data(), 4, 4, p);
    // Row 0: columns 2 and 3 read the fill above the buffer; columns 0 and 1 are outside
    // the layer. Row 1: columns 0 and 1 lie under the transparent pixels.
    EXPECT_EQ(inner[0] >> 24, 0u) << c.density;
    EXPECT_EQ(inner[2], c.shaded) << c.density;
    EXPECT_EQ(inner[3], c.shaded) << c.density;
    EXPECT_EQ(inner[4], c.shaded) << c.density;
    EXPECT_EQ(inner[5], c.shaded) << c.density;
    EXPECT_EQ(inner[6], 0u) << c.density;
    for (int i = 8; i < 16; ++i) EXPECT_EQ(inner[i], 0u) << c.density << " " << i;
  }
}

}  // namespace
}  // namespace render
