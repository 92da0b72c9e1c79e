#include "render/effects/diffuse_blur.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/effects/color_accumulator.h"

namespace render {
namespace {

using Pixels = std::vector<uint32_t>;

TEST(DiffuseRadius, UsesTheWidthInEighths) {
  struct Case {
    int32_t w, diffuse, expected;
  };
  const std::vector<Case> cases = {{128, 100, 16}, {127, 100, 15}, {128, 50, 8}, {7, 100, 0}, {800, 20, 20}};
  for (const auto& c : cases) EXPECT_EQ(DiffuseRadius(c.w, c.diffuse), c.expected) << c.w << " " << c.diffuse;
}

TEST(DiffuseBlur, RadiusZeroIsAShiftedCopy) {
  const Pixels in = {0xFF000001u, 0xFF000002u, 0xFF000003u,  //
                     0xFF000004u, 0xFF000005u, 0xFF000006u};
  Pixels out(6);
  DiffuseBlur(out.data(), in.data(), nullptr, 0xFF112233u, 1, 0, 3, 2, 100);
  const Pixels expected = {0xFF000002u, 0xFF000003u, 0xFF112233u,  //
                           0xFF000005u, 0xFF000006u, 0xFF112233u};
  EXPECT_EQ(out, expected);
}

// w = 8 and diffuse 100 give r = 1 (3 x 3 windows of 9 samples).
TEST(DiffuseBlur, BoxOfRadiusOneWithTransparentEdge) {
  Pixels in(16, 0u);
  in[0] = 0xFF0000FFu;      // (0, 0) opaque blue
  in[8 + 7] = 0x80FF0000u;  // (7, 1) half red
  Pixels out(16);
  DiffuseBlur(out.data(), in.data(), nullptr, 0u, 0, 0, 8, 2, 100);
  // alpha 255 div 9 = 28 and 128 div 9 = 14; colours only from the opaque samples.
  const Pixels row = {0x1C0000FFu, 0x1C0000FFu, 0, 0, 0, 0, 0x0EFF0000u, 0x0EFF0000u};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out[y * 8 + x], row[x]) << x << "," << y;
  }
}

TEST(DiffuseBlur, OutsidePositionsReadTheEdgePixel) {
  Pixels in(16, 0u);
  in[0] = 0xFF0000FFu;
  Pixels out(16);
  DiffuseBlur(out.data(), in.data(), nullptr, 0xFF00FF00u, 0, 0, 8, 2, 100);
  // (0, 0): 5 green edge samples, blue, 3 transparent: alpha 1530 div 9, colours div 6.
  EXPECT_EQ(out[0], 0xAA00D42Au);
  // (3, 0): the row above is outside (3 green), the rest transparent.
  EXPECT_EQ(out[3], 0x5500FF00u);
}

TEST(DiffuseBlur, AlphaLimitCapsOnlyTheAlpha) {
  const Pixels in = {0xFF123456u, 0xC0123456u};
  const Pixels limit = {0x40000000u, 0xFFFFFFFFu};
  Pixels out(2);
  DiffuseBlur(out.data(), in.data(), limit.data(), 0u, 0, 0, 2, 1, 0);
  EXPECT_EQ(out[0], 0x40123456u);
  EXPECT_EQ(out[1], 0xC0123456u);
}

// Diffuse 100 on a 128-pixel-wide frame: a 33 x 33 box. A lone opaque pixel's colour
// reaches 16 pixels away and no further.
TEST(DiffuseBlur, DiffuseHundredOn128WideReachesSixteenPixels) {
  const int32_t w = 128, h = 40;
  Pixels in(w * h, 0u);
  in[20 * w + 64] = 0xFF405060u;
  Pixels out(w * h);
  DiffuseBlur(out.data(), in.data(), nullptr, 0u, 0, 0, w, h, 100);
  EXPECT_EQ(out[20 * w + 80] & 0x00FFFFFFu, 0x405060u);
  EXPECT_EQ(out[20 * w + 81], 0u);
  EXPECT_EQ(out[36 * w + 48] & 0x00FFFFFFu, 0x405060u);
  EXPECT_EQ(out[37 * w + 64], 0u);
}

TEST(DiffuseBlur, HugeShiftsReadOnlyTheEdge) {
  const Pixels in = {0xFF000001u, 0xFF000002u};
  Pixels out(2);
  DiffuseBlur(out.data(), in.data(), nullptr, 0x80ABCDEFu, 2000000000, -2000000000, 2, 1, 0);
  EXPECT_EQ(out, (Pixels{0x80ABCDEFu, 0x80ABCDEFu}));
}

// The blur clips its window to the buffer and counts the outside positions in bulk; on
// random buffers, shifts and edge pixels it must equal visiting every position.
TEST(DiffuseBlur, EqualsVisitingEveryPosition) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int32_t w = 8 + static_cast<int32_t>(rng() % 17), h = 1 + static_cast<int32_t>(rng() % 9);
    const int32_t diffuse = static_cast<int32_t>(rng() % 250);
    const int32_t sx = static_cast<int32_t>(rng() % 13) - 6, sy = static_cast<int32_t>(rng() % 13) - 6;
    const uint32_t edge = (rng() % 2 == 0) ? 0u : static_cast<uint32_t>(rng());
    Pixels in(static_cast<size_t>(w * h));
    for (auto& p : in) p = (rng() % 3 == 0) ? 0u : static_cast<uint32_t>(rng());
    Pixels out(in.size());
    DiffuseBlur(out.data(), in.data(), nullptr, edge, sx, sy, w, h, diffuse);

    const int32_t r = DiffuseRadius(w, diffuse);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        ColorAccumulator acc;
        for (int32_t j = -r; j <= r; ++j) {
          for (int32_t i = -r; i <= r; ++i) {
            const int32_t px = x + i + sx, py = y + j + sy;
            acc.Add(px >= 0 && py >= 0 && px < w && py < h ? in[py * w + px] : edge);
          }
        }
        ASSERT_EQ(out[y * w + x], acc.Average()) << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace render
