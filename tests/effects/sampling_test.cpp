#include "render/effects/sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/effects/color_accumulator.h"

namespace render {
namespace {

// A 2 x 2 source: opaque red, half-transparent green / transparent blue, opaque white.
const std::vector<uint32_t> kQuad = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu};
const SourceView kQuadView{kQuad.data(), 2, 2};

TEST(SampleBilinear, PixelCentresReturnThePixelsThemselves) {
  const uint32_t edge = EdgeColor(kQuadView);
  EXPECT_EQ(edge, 0x00FF0000u);
  struct Case {
    double qx, qy;
    uint32_t expected;
  };
  // A transparent pixel keeps no colour of its own: at its centre all the weight is on
  // it and on the outside row, so the colour comes from the edge (red).
  const Case cases[] = {
      {0.5, 0.5, 0xFFFF0000u}, {1.5, 0.5, 0x8000FF00u}, {0.5, 1.5, 0x00FF0000u}, {1.5, 1.5, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    EXPECT_EQ(SampleBilinearAt(kQuadView, c.qx, c.qy, edge), c.expected) << c.qx << "," << c.qy;
  }
}

TEST(SampleBilinear, TransparentNeighboursLendNoColour) {
  // Half way between opaque red and transparent blue: colour stays red, alpha halves.
  EXPECT_EQ(SampleBilinear(0xFFFF0000u, 0x000000FFu, 0xFFFF0000u, 0x000000FFu, 0.5, 0.5), 0x7FFF0000u);
  // All four transparent: the top alpha is 0, so the bottom colour (P11's, as A01 = 0) wins.
  EXPECT_EQ(SampleBilinear(0x00000000u, 0x00112233u, 0x00445566u, 0x00778899u, 0.25, 0.25), 0x00778899u);
  // Plain lerp between two opaque pixels, truncated: 0 + 255 * 0.25 = 63.75 -> 63.
  EXPECT_EQ(SampleBilinear(0xFF000000u, 0xFFFF0000u, 0xFF000000u, 0xFFFF0000u, 0.25, 0.0), 0xFF3F0000u);
}

TEST(SampleBilinear, OutsideTheSourceFadesToTheEdgeColour) {
  const uint32_t one[] = {0xFF204060u};
  const SourceView v{one, 1, 1};
  const uint32_t edge = EdgeColor(v);
  // Half a pixel left of the only pixel: half its alpha, its colour kept.
  EXPECT_EQ(SampleBilinearAt(v, 0.0, 0.5, edge), 0x7F204060u);
  EXPECT_EQ(SampleBilinearAt(v, -5.0, 0.5, edge), 0x00204060u);
  // Absurd positions (from degenerate transforms) are simply outside.
  EXPECT_EQ(SampleBilinearAt(v, 1e300, -1e300, edge), 0x00204060u);
  EXPECT_EQ(SampleBilinearAt(v, std::nan(""), 0.5, edge), 0x00204060u);
}

TEST(BoxFilter, StepThinsTapsBeyondRadiusTen) {
  const int32_t cases[][2] = {{2, 1}, {10, 1}, {11, 3}, {16, 4}, {22, 4}, {25, 5}, {100, 10}};
  for (const auto& c : cases) EXPECT_EQ(BoxFilterStep(c[0]), c[1]) << c[0];
}

TEST(BoxFilter, AveragesOverTheSquareCountingOutsideTapsAsTransparent) {
  // 8 x 8 opaque grey source.
  std::vector<uint32_t> px(64, 0xFF808080u);
  const SourceView v{px.data(), 8, 8};
  // Fully inside (centre 4,4, r = 2): the colour itself.
  EXPECT_EQ(SampleBox(v, 4.5, 4.5, 2), 0xFF808080u);
  // Centre (0, 0) with r = 2: 3 x 3 of the 5 x 5 taps inside -> alpha 255 * 9 / 25 = 91.
  EXPECT_EQ(SampleBox(v, 0.9, 0.9, 2), 0x5B808080u);
  // The centre truncates toward zero: -0.9 is column 0 as well.
  EXPECT_EQ(SampleBox(v, -0.9, -0.9, 2), 0x5B808080u);
  // r = 22, step 4: taps at -22, -18, ..., 22 (12 per row); around centre 4 they hit
  // -18, -14, ..., 26, of which only 2 and 6 lie in the source: 2 x 2 of 12 x 12 samples.
  EXPECT_EQ(SampleBox(v, 4.5, 4.5, 22) >> 24, 255u * 4 / 144);
}

// SampleBox counts the taps that miss the source in bulk; it must equal visiting every
// tap of the (thinned) square, for centres inside, on the border and far outside.
TEST(BoxFilter, EqualsVisitingEveryTap) {
  const int32_t W = 23, H = 17;
  std::vector<uint32_t> px(W * H);
  uint32_t seed = 12345;
  for (auto& p : px) {
    seed = seed * 1103515245u + 12345u;
    p = (seed >> 8) % 3 == 0 ? 0u : seed;
  }
  const SourceView v{px.data(), W, H};
  const int32_t radii[] = {2, 5, 10, 11, 17, 26, 99, 1000};
  const double centres[] = {-1500.5, -40.2, -3.7, -0.5, 0.0, 6.9, 16.2, 22.99, 30.0, 1200.0};
  for (int32_t r : radii) {
    const int32_t s = BoxFilterStep(r);
    for (double qx : centres) {
      for (double qy : centres) {
        const int64_t cx = static_cast<int64_t>(qx), cy = static_cast<int64_t>(qy);
        ColorAccumulator acc;
        for (int64_t dy = -r; dy <= r; dy += s) {
          for (int64_t dx = -r; dx <= r; dx += s) {
            const int64_t x = cx + dx, y = cy + dy;
            acc.Add(x >= 0 && y >= 0 && x < W && y < H ? px[y * W + x] : 0u);
          }
        }
        ASSERT_EQ(SampleBox(v, qx, qy, r), acc.Average()) << "r " << r << " at " << qx << "," << qy;
      }
    }
  }
}

}  // namespace
}  // namespace render
