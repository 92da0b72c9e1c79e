// The colour picker's HLS model and its click rules.
#include "core/picker_colour.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace core {
namespace {

TEST(PickerColour, HlsToRgbAtTheCorners) {
  struct Case {
    Hls hls;
    Rgb rgb;
  };
  const Case cases[] = {
      {{0, 120, 240}, {255, 0, 0}},                                        // pure red
      {{80, 120, 240}, {0, 255, 0}},                                       // green
      {{160, 120, 240}, {0, 0, 255}},                                      // blue
      {{0, 240, 240}, {255, 255, 255}},                                    // L 240: white whatever H and S
      {{37, 240, 99}, {255, 255, 255}}, {{0, 0, 240}, {0, 0, 0}},          // L 0: black
      {{200, 0, 17}, {0, 0, 0}},        {{160, 120, 0}, {127, 127, 127}},  // grey: L * 255 div 240
      {{240, 120, 240}, {255, 0, 0}},                                      // 240 is red again
      {{250, 120, 240}, {255, 64, 0}},  // a hue above 240 goes round once: as 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hls.h * 1000000 + c.hls.l * 1000 + c.hls.s);
    EXPECT_EQ(HlsToRgb(c.hls), c.rgb);
  }
}

TEST(PickerColour, RgbToHls) {
  EXPECT_EQ(RgbToHls({255, 0, 0}), (Hls{0, 120, 240}));
  EXPECT_EQ(RgbToHls({128, 128, 128}), (Hls{160, 120, 0})) << "grey: S 0, H 160";
  EXPECT_EQ(RgbToHls({0, 0, 0}), (Hls{160, 0, 0}));
  EXPECT_EQ(RgbToHls({255, 255, 255}), (Hls{160, 240, 0}));
  EXPECT_EQ(RgbToHls({0, 0, 255}), (Hls{160, 120, 240}));
}

TEST(PickerColour, RoundTripOverACoarseGridStaysWithinTheModelsRounding) {
  int worst = 0;
  for (int r = 0; r <= 255; r += 15)
    for (int g = 0; g <= 255; g += 15)
      for (int b = 0; b <= 255; b += 15) {
        const Rgb back = HlsToRgb(RgbToHls({r, g, b}));
        worst = std::max({worst, std::abs(back.r - r), std::abs(back.g - g), std::abs(back.b - b)});
      }
  // 241 levels per axis against 256 per channel.
  EXPECT_LE(worst, 4);
}

TEST(PickerColour, MapAndBarClicksClampAndIgnoreAnEmptyArea) {
  EXPECT_EQ(MapPick(0, 0, 120, 60), (HueSaturation{0, 240}));
  EXPECT_EQ(MapPick(119, 59, 120, 60), (HueSaturation{238, 4}));
  EXPECT_EQ(MapPick(120, 60, 120, 60), (HueSaturation{240, 0}));
  EXPECT_EQ(MapPick(121, 61, 120, 60), (HueSaturation{240, 0})) << "one pixel past the corner";
  EXPECT_EQ(MapPick(-1, -1, 120, 60), (HueSaturation{0, 240}));
  EXPECT_FALSE(MapPick(5, 5, 0, 60));
  EXPECT_FALSE(MapPick(5, 5, 60, 0));
  EXPECT_EQ(BarPick(0, 240), 240);
  EXPECT_EQ(BarPick(240, 240), 0);
  EXPECT_EQ(BarPick(241, 240), 0);
  EXPECT_EQ(BarPick(-1, 240), 240);
  EXPECT_EQ(BarPick(50, 100), 120);
  EXPECT_FALSE(BarPick(5, 0));
}

TEST(PickerColour, HexTextAndRegisters) {
  EXPECT_EQ(SwatchHex({255, 0, 0}), "0000ff");
  EXPECT_EQ(SwatchHex({0x12, 0x34, 0x56}), "563412");
  EXPECT_EQ(SwapRegister(0x00563412u), 0x00123456u);
  EXPECT_EQ(PickerWord(FromPickerWord(0x00ABCDEFu)), 0x00ABCDEFu);
}

}  // namespace
}  // namespace core
