#include "render/effects/color_adjust.h"

#include <gtest/gtest.h>

#include <vector>

namespace render {
namespace {

struct AdjustCase {
  const char* name;
  int32_t brightness, contrast, saturation, hue1536;
  uint32_t in;
  uint32_t expected;  // colour bytes; the result never carries alpha
};

TEST(ColorAdjust, HandComputedCases) {
  const std::vector<AdjustCase> cases = {
      {"neutral keeps primaries", 0, 0, 0, 0, 0xFFFF0000u, 0x00FF0000u},
      {"hue 180 degrees turns red into cyan", 0, 0, 0, 768, 0xFFFF0000u, 0x0000FFFFu},
      {"hue 120 degrees turns red into green", 0, 0, 0, 512, 0xFFFF0000u, 0x0000FF00u},
      // L = 126 + 252 = 378 -> 251 -> 251 * 255 div 252 = 253: near-white, not white.
      {"brightness 100 on mid grey", 100, 0, 0, 0, 0xFF808080u, 0x00FDFDFDu},
      {"brightness -100 gives black", -100, 0, 0, 0, 0xFFC08040u, 0x00000000u},
      // Every lightness becomes 126 -> 127.
      {"contrast -100 on white", 0, -100, 0, 0, 0xFFFFFFFFu, 0x007F7F7Fu},
      {"contrast -100 on black", 0, -100, 0, 0, 0xFF000000u, 0x007F7F7Fu},
      {"saturation -100 gives grey", 0, 0, -100, 0, 0xFFFF0000u, 0x007F7F7Fu},
      // Saturation is clamped to 252 on the way back, so red stays red.
      {"saturation 100 on full red", 0, 0, 100, 0, 0xFFFF0000u, 0x00FF0000u},
  };
  for (const auto& c : cases) {
    const ColorAdjust adjust(c.brightness, c.contrast, c.saturation, c.hue1536);
    EXPECT_EQ(adjust(c.in), c.expected) << c.name;
  }
}

TEST(ColorAdjust, HueIsConvertedToHlsSteps) {
  EXPECT_EQ(ColorAdjust(0, 0, 0, 768).hue, 126);
  EXPECT_EQ(ColorAdjust(0, 0, 0, 1535).hue, 251);
  EXPECT_EQ(ColorAdjust(0, 0, 0, 7).hue, 1);  // 7 * 252 div 1536 = 1
}

TEST(ColorAdjust, ExtremeValuesStayDefined) {
  const ColorAdjust adjust(2000000000, -2000000000, 2000000000, 2000000000);
  const uint32_t out = adjust(0xFF336699u);
  EXPECT_EQ(out >> 24, 0u);
}

}  // namespace
}  // namespace render
