#include "render/effects/reduction_radius.h"

#include <gtest/gtest.h>

#include <limits>

namespace render {
namespace {

TEST(ReductionRadius, Table) {
  struct Case {
    int32_t W, H, w, h;
    float zoom;
    int32_t r;
  };
  const Case cases[] = {
      {64, 64, 64, 64, 100.0f, 0},       // identity
      {64, 64, 64, 64, 25.0f, 2},        // 100 / 25 / 2
      {64, 64, 64, 64, 60.0f, 0},        // 0.83 -> 0: bilinear
      {64, 64, 64, 64, 20.0f, 2},        // 2.5 -> 2
      {256, 256, 64, 64, 100.0f, 2},     // source 4 x the frame
      {2816, 2816, 64, 64, 100.0f, 22},  // 44 x
      {256, 64, 64, 64, 100.0f, 0},      // the smaller of the two axes
      {100, 100, 30, 30, 100.0f, 1},     // 10000 div 30 = 333 -> 1.665
      {64, 64, 64, 64, -25.0f, -2},      // mirrored zoom: negative, bilinear
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReductionRadius(c.W, c.H, c.w, c.h, c.zoom), c.r) << c.W << "/" << c.w << " @" << c.zoom;
  }
}

TEST(ReductionRadius, DegenerateZoomsStayBounded) {
  EXPECT_EQ(ReductionRadius(64, 64, 64, 64, 1e-30f), kMaxReductionRadius);
  EXPECT_EQ(ReductionRadius(64, 64, 64, 64, 0.0f), kMaxReductionRadius);
  EXPECT_EQ(ReductionRadius(64, 64, 64, 64, std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(ReductionRadius(64, 64, 0, 64, 100.0f), 0);
}

}  // namespace
}  // namespace render
