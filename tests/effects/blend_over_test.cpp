#include "render/effects/blend_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/effects/color_accumulator.h"

namespace render {
namespace {

struct BlendCase {
  const char* name;
  uint32_t d;
  uint32_t s;
  uint32_t expected;
};

TEST(BlendOver, HandComputedCases) {
  const std::vector<BlendCase> cases = {
      {"both transparent", 0x00123456u, 0x00ABCDEFu, 0x00FFFFFFu},
      {"opaque source wins", 0xFF123456u, 0xFFABCDEFu, 0xFFABCDEFu},
      {"opaque source over transparent", 0x00123456u, 0xFFABCDEFu, 0xFFABCDEFu},
      {"transparent source keeps dest", 0x80123456u, 0x00ABCDEFu, 0x80123456u},
      {"source over transparent dest keeps source", 0x00123456u, 0x40ABCDEFu, 0x40ABCDEFu},
      // k = 127, n = 65025: c = 255 * 128 * 255 div 65025 = 128.
      {"half white over opaque black", 0xFF000000u, 0x80FFFFFFu, 0xFF808080u},
      // k = 127, t = 63, n = 48896: red 4145280 div n = 84, blue 8323200 div n = 170.
      {"half blue over half red", 0x80FF0000u, 0x800000FFu, 0xC05400AAu},
  };
  for (const auto& c : cases) EXPECT_EQ(BlendOver(c.d, c.s), c.expected) << c.name;
}

// Over every pair of alphas the result alpha is 255 - ((255 - da)(255 - sa) div 255) and
// each channel stays between the two inputs' channels (no overflow, no wrong weights).
TEST(BlendOver, AllAlphaPairsStayBetweenInputs) {
  const uint32_t d = 0x00F01020u;
  const uint32_t s = 0x0010F080u;
  for (uint32_t da = 0; da < 256; ++da) {
    for (uint32_t sa = 0; sa < 256; ++sa) {
      const uint32_t out = BlendOver(d | (da << 24), s | (sa << 24));
      if (da == 0 && sa == 0) {
        ASSERT_EQ(out, 0x00FFFFFFu);
        continue;
      }
      ASSERT_EQ(out >> 24, 255 - ((255 - da) * (255 - sa)) / 255) << da << " " << sa;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (out >> shift) & 0xFF, dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
        ASSERT_GE(c, std::min(dc, sc)) << da << " " << sa;
        ASSERT_LE(c, std::max(dc, sc)) << da << " " << sa;
      }
      if (sa == 255) {
        ASSERT_EQ(out, s | 0xFF000000u);
      }
    }
  }
}

TEST(ColorAccumulator, TransparentSamplesLowerAlphaButNotColour) {
  ColorAccumulator acc;
  acc.Add(0xFF204060u);
  acc.Add(0x80A0C0E0u);
  acc.Add(0x00FFFFFFu);  // transparent: counts as a sample, adds no colour
  // alpha (255 + 128) div 3 = 127; colours divided by the 2 opaque samples.
  EXPECT_EQ(acc.Average(), 0x7F6080A0u);
}

TEST(ColorAccumulator, AddManyEqualsRepeatedAdd) {
  ColorAccumulator many, single;
  many.AddMany(0x40102030u, 5);
  many.AddMany(0x00FFFFFFu, 3);
  for (int i = 0; i < 5; ++i) single.Add(0x40102030u);
  for (int i = 0; i < 3; ++i) single.Add(0x00FFFFFFu);
  EXPECT_EQ(many.Average(), single.Average());
  EXPECT_EQ(many.Average(), 0x28102030u);  // alpha 320 div 8 = 40
}

TEST(ColorAccumulator, NoOpaqueSamplesGiveTransparentBlack) {
  ColorAccumulator empty;
  EXPECT_EQ(empty.Average(), 0u);
  ColorAccumulator clear;
  clear.AddMany(0x00FFFFFFu, 9);
  EXPECT_EQ(clear.Average(), 0u);
}

}  // namespace
}  // namespace render
