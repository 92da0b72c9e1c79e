#include "render/effects/mask_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace render {
namespace {

struct MaskCase {
  const char* name;
  int32_t type;
  float x, y;
  float start, stop;
  int32_t gradation, direction;
  int32_t expected;
};

// All cases on a 100 x 100 frame; positions are pixel centres unless a case needs an edge.
TEST(MaskValue, EdgesAndGradations) {
  const std::vector<MaskCase> cases = {
      // Rotate 0..90: up and right inside, lower left outside.
      {"rotate above centre", kMaskRotate, 50.0f, 10.0f, 0, 90, 0, 0, 255},
      {"rotate right of centre", kMaskRotate, 90.0f, 50.0f, 0, 90, 0, 0, 255},
      {"rotate lower left", kMaskRotate, 10.0f, 90.0f, 0, 90, 0, 0, 0},
      {"rotate upper left far outside", kMaskRotate, 20.0f, 10.0f, 0, 90, 0, 0, 0},
      {"rotate full turn", kMaskRotate, 10.0f, 90.0f, 0, 360, 0, 0, 255},
      {"rotate centre counts as inside", kMaskRotate, 50.0f, 50.0f, 0, 10, 0, 0, 255},
      // Radius 0..100: the circle of radius 50, fading over one pixel at both rims.
      {"radius inside", kMaskRadius, 30.5f, 50.5f, 0, 100, 0, 0, 255},
      {"radius centre pixel", kMaskRadius, 50.5f, 50.5f, 0, 100, 0, 0, 180},
      {"radius exact centre", kMaskRadius, 50.0f, 50.0f, 0, 100, 0, 0, 0},
      {"radius rim", kMaskRadius, 99.5f, 50.0f, 0, 100, 0, 0, 127},
      {"radius outside", kMaskRadius, 0.5f, 0.5f, 0, 100, 0, 0, 0},
      {"radius ring hole", kMaskRadius, 52.0f, 50.0f, 20, 100, 0, 0, 0},
      // Horizontal -100..0: the left half, one pixel of fade outside the band.
      {"horizontal inside", kMaskHorizontal, 25.5f, 10.0f, -100, 0, 0, 0, 255},
      {"horizontal outside", kMaskHorizontal, 75.5f, 10.0f, -100, 0, 0, 0, 0},
      {"horizontal fade", kMaskHorizontal, 50.5f, 10.0f, -100, 0, 0, 0, 127},
      {"horizontal single ramp", kMaskHorizontal, 25.0f, 0, -100, 0, 100, kMaskSingleDir, 127},
      {"horizontal single ramp low", kMaskHorizontal, 10.0f, 0, -100, 0, 100, kMaskSingleDir, 51},
      {"horizontal bidir middle", kMaskHorizontal, 25.0f, 0, -100, 0, 100, kMaskBiDir, 127},
      {"horizontal bidir 50 full", kMaskHorizontal, 25.0f, 0, -100, 0, 50, kMaskBiDir, 255},
      {"horizontal bidir 50 quarter", kMaskHorizontal, 12.5f, 0, -100, 0, 50, kMaskBiDir, 127},
      {"horizontal bidir 50 far side", kMaskHorizontal, 40.0f, 0, -100, 0, 50, kMaskBiDir, 102},
      // Reversed (start > stop): the same band, the ramp starting at the user's start.
      {"horizontal reversed band", kMaskHorizontal, 25.5f, 10.0f, 0, -100, 0, 0, 255},
      {"horizontal reversed ramp", kMaskHorizontal, 10.0f, 0, 0, -100, 100, kMaskSingleDir, 204},
      // Vertical 0..100: the upper half.
      {"vertical upper", kMaskVertical, 10.0f, 25.5f, 0, 100, 0, 0, 255},
      {"vertical lower", kMaskVertical, 10.0f, 75.5f, 0, 100, 0, 0, 0},
      {"vertical ramp from start edge", kMaskVertical, 10.0f, 40.0f, 0, 100, 100, kMaskSingleDir, 51},
      {"vertical reversed ramp", kMaskVertical, 10.0f, 40.0f, 100, 0, 100, kMaskSingleDir, 204},
      {"unknown type is open", 7, 10.0f, 10.0f, 0, 50, 0, 0, 255},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaskValue(c.type, c.x, c.y, 100, 100, c.start, c.stop, c.gradation, c.direction), c.expected)
        << c.name;
  }
}

TEST(MaskValue, EqualStartAndStopHideEveryType) {
  for (int32_t type : {0, 1, 2, 3, 7}) {
    EXPECT_EQ(MaskValue(type, 30.5f, 40.5f, 100, 100, 20.0f, 20.0f, 0, 0), 0) << type;
  }
}

// The angular edge fades over one pixel of arc: just left of straight up is partial.
TEST(MaskValue, RotateEdgeRampsOverOnePixelOfArc) {
  const int32_t v = MaskValue(kMaskRotate, 49.5f, 10.0f, 100, 100, 0.0f, 90.0f, 0, 0);
  EXPECT_GT(v, 0);
  EXPECT_LT(v, 255);
  EXPECT_EQ(MaskValue(kMaskRotate, 48.0f, 10.0f, 100, 100, 0.0f, 90.0f, 0, 0), 0);
}

TEST(MaskValue, RotateIsPeriodicInWholeTurns) {
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      ASSERT_EQ(MaskValue(kMaskRotate, px, py, 40, 40, -45.0f, 45.0f, 0, 0),
                MaskValue(kMaskRotate, px, py, 40, 40, 315.0f, 405.0f, 0, 0))
          << x << "," << y;
    }
  }
}

// Document values are unbounded: far angles and non-finite values must neither hang
// nor reach undefined conversions.
TEST(MaskValue, HostileValuesStayDefined) {
  const int32_t far = MaskValue(kMaskRotate, 50.0f, 10.0f, 100, 100, -1.0e9f, -1.0e9f + 90.0f, 50, 1);
  EXPECT_GE(far, 0);
  EXPECT_LE(far, 255);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int32_t type : {0, 1, 2, 3}) {
    const int32_t v = MaskValue(type, 10.0f, 10.0f, 100, 100, nan, 50.0f, 50, 0);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 255);
  }
}

}  // namespace
}  // namespace render
