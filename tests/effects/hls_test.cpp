#include "render/effects/hls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace render {
namespace {

TEST(RgbToHls, PrimariesAndGreys) {
  struct Case {
    uint32_t rgb;
    int32_t h, l, s;
  };
  const std::vector<Case> cases = {
      {0xFF0000u, 0, 126, 252},   {0x00FF00u, 84, 126, 252}, {0x0000FFu, 168, 126, 252},
      {0xFFFFFFu, 0, 252, 0},     {0x000000u, 0, 0, 0},      {0x00FFFFu, 126, 126, 252},
      {0xFF00FFu, 210, 126, 252}, {0x808080u, 0, 126, 0},
  };
  for (const auto& c : cases) {
    const Hls hls = RgbToHls(0xAB000000u | c.rgb);  // alpha is ignored
    EXPECT_EQ(hls.h, c.h) << std::hex << c.rgb;
    EXPECT_EQ(hls.l, c.l) << std::hex << c.rgb;
    EXPECT_EQ(hls.s, c.s) << std::hex << c.rgb;
  }
}

TEST(HueToChannel, SectorsAndSingleWrap) {
  struct Case {
    int32_t hue, expected;
  };
  // m1 = 0, m2 = 252: rising over the first sector, flat to 126, falling to 168.
  const std::vector<Case> cases = {
      {0, 0},   {21, 126}, {41, 246}, {42, 252}, {125, 252},  {126, 252}, {147, 126},
      {167, 6}, {168, 0},  {252, 0},  {-1, 0},   {-231, 126}, {273, 126}, {253, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(HueToChannel(0, 252, c.hue), c.expected) << c.hue;
}

TEST(HlsToRgb, ClampsLightnessAndSaturation) {
  EXPECT_EQ(HlsToRgb(0, 126, 252), 0xFF0000u);
  EXPECT_EQ(HlsToRgb(126, 126, 252), 0x00FFFFu);
  EXPECT_EQ(HlsToRgb(0, 300, 0), 0xFFFFFFu);
  EXPECT_EQ(HlsToRgb(0, -5, 100), 0x000000u);
  EXPECT_EQ(HlsToRgb(0, 126, 400), HlsToRgb(0, 126, 252));
}

// Greys keep their level within one unit; saturated colours can move further because
// the hue has only 42 steps per sector (about six channel levels per step).
TEST(HlsRoundTrip, GreysMoveAtMostOneUnit) {
  for (int v = 0; v < 256; ++v) {
    const uint32_t grey = static_cast<uint32_t>((v << 16) | (v << 8) | v);
    const Hls hls = RgbToHls(grey);
    ASSERT_EQ(hls.s, 0);
    const int back = static_cast<int>(HlsToRgb(hls.h, hls.l, hls.s) & 0xFF);
    ASSERT_LE(std::abs(back - v), 1) << v;
  }
}

TEST(HlsRoundTrip, ColoursMoveAtMostHalfAHueStep) {
  for (int r = 0; r < 256; r += 3) {
    for (int g = 0; g < 256; g += 3) {
      for (int b = 0; b < 256; b += 3) {
        const uint32_t c = static_cast<uint32_t>((r << 16) | (g << 8) | b);
        const Hls hls = RgbToHls(c);
        ASSERT_GE(hls.h, 0);
        ASSERT_LE(hls.h, 252);
        const uint32_t back = HlsToRgb(hls.h, hls.l, hls.s);
        for (int shift = 0; shift <= 16; shift += 8) {
          const int diff =
              std::abs(static_cast<int>((back >> shift) & 0xFF) - static_cast<int>((c >> shift) & 0xFF));
          ASSERT_LE(diff, 4) << std::hex << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace render
