#include "render/primitives/primitive_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace render;

TEST(PrimitiveHelpers, BrightenClampsEachChannel) {
  struct {
    int r, g, b, d;
    uint32_t expected;
  } cases[] = {
      {250, 10, 0, 10, 0x00FF140Au},   {5, 5, 5, -10, 0u},
      {100, 150, 200, 0, 0x006496C8u}, {0, 0, 0, 300, 0x00FFFFFFu},
      {255, 255, 255, -255, 0u},       {10, 20, 30, std::numeric_limits<int>::min(), 0u},
      {5, 200, 255, -10, 0x00BEF5u},   {1, 2, 3, std::numeric_limits<int>::max(), 0x00FFFFFFu},
  };
  for (const auto& c : cases) EXPECT_EQ(Brighten(c.r, c.g, c.b, c.d), c.expected) << c.d;
}

TEST(PrimitiveHelpers, WithAlphaReplacesOnlyTheAlphaByte) {
  EXPECT_EQ(WithAlpha(0xAB123456u, 0x80), 0x80123456u);
  EXPECT_EQ(WithAlpha(0x00FFFFFFu, 0), 0x00FFFFFFu);
  EXPECT_EQ(WithAlpha(0x123456u, 255), 0xFF123456u);
  EXPECT_EQ(WithAlpha(0x123456u, 300), 0xFF123456u);
  EXPECT_EQ(WithAlpha(0x123456u, -5), 0x00123456u);
}

TEST(PrimitiveHelpers, BlendRgbTruncatesPerChannel) {
  EXPECT_EQ(BlendRgb(0x00102030u, 0x00FFFFFFu, 0), 0x00102030u);
  // t = 255 keeps 1/256 of c1: (0x10 + 255 * 0xFF) >> 8 = 0xFE.
  EXPECT_EQ(BlendRgb(0x00102030u, 0x00FFFFFFu, 255), 0x00FEFEFEu);
  EXPECT_EQ(BlendRgb(0x00000000u, 0x00FF8040u, 128), 0x007F4020u);
  EXPECT_EQ(BlendRgb(0xFF000000u, 0xFF000000u, 100), 0u) << "alpha byte is 0";
}

TEST(PrimitiveHelpers, SegmentDistance) {
  struct {
    float ax, ay, bx, by, px, py, expected;
  } cases[] = {
      {0, 0, 10, 0, 5, 3, 3},   // beside the middle
      {0, 0, 10, 0, -3, 4, 5},  // before A: distance to A
      {0, 0, 10, 0, 13, 4, 5},  // past B: distance to B
      {2, 2, 2, 2, 5, 6, 5},    // zero length: distance to A
      {0, 0, 0, 10, 0, 10, 0},  // on B
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(SegmentDistance(c.ax, c.ay, c.bx, c.by, c.px, c.py), c.expected);
}

TEST(PrimitiveHelpers, RotateDegreesTurnsClockwiseOnScreen) {
  float x = 0, y = -10;  // straight up
  RotateDegrees(x, y, 90);
  EXPECT_NEAR(x, -10, 1e-5);
  EXPECT_NEAR(y, 0, 1e-5);
  x = 3;
  y = 4;
  RotateDegrees(x, y, 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST(PrimitiveHelpers, Normalize3) {
  float x = 50, y = 50, z = 50;
  Normalize3(x, y, z);
  EXPECT_FLOAT_EQ(x, 1 / std::sqrt(3.0f));
  EXPECT_FLOAT_EQ(x * x + y * y + z * z, 1);
  float a = 0, b = 0, c = 0;
  Normalize3(a, b, c);
  EXPECT_EQ(a, 0);
}

TEST(PrimitiveHelpers, TruncToIntIsDefinedEverywhere) {
  EXPECT_EQ(TruncToInt(2.9), 2);
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(std::nan("")), 0);
  EXPECT_EQ(TruncToInt(1e30), std::numeric_limits<int>::max());
  EXPECT_EQ(TruncToInt(-std::numeric_limits<double>::infinity()), std::numeric_limits<int>::min());
  EXPECT_EQ(PercentOf(-255, 50), -127);
  EXPECT_EQ(PercentOf(std::numeric_limits<int>::max(), 1000), std::numeric_limits<int>::max());
}

}  // namespace
