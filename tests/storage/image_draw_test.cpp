#include "storage/image_draw.h"

#include <gtest/gtest.h>

#include "storage/image_test_support.h"

namespace {

TEST(DrawBitmapScaled, ScalesIntoTargetAndLeavesTheRest) {
  core::LayerBitmap dst;
  dst.Allocate(4, 4);
  dst.Fill(0xFF000000u);
  const auto red = imagetest::Bitmap(1, 1, {0xFFFF0000u});
  storage::DrawBitmapScaled(dst, QRect(1, 1, 2, 2), red);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(dst.At(x, y), inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
    }
}

TEST(DrawBitmapScaled, BlendsSourceOver) {
  core::LayerBitmap dst;
  dst.Allocate(2, 1);
  dst.Fill(0xFF0000FFu);
  const auto src = imagetest::Bitmap(2, 1, {0x00FF0000u, 0x80FF0000u});
  storage::DrawBitmapScaled(dst, QRect(0, 0, 2, 1), src);
  EXPECT_EQ(dst.At(0, 0), 0xFF0000FFu);  // transparent source leaves the target
  const uint32_t mixed = dst.At(1, 0);
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2);
}

TEST(DrawBitmapScaled, ClipsAndIgnoresEmptyInput) {
  core::LayerBitmap dst;
  dst.Allocate(2, 2);
  const auto white = imagetest::Bitmap(1, 1, {0xFFFFFFFFu});
  storage::DrawBitmapScaled(dst, QRect(1, 1, 5, 5), white);
  EXPECT_EQ(dst.pixels, (std::vector<uint32_t>{0, 0, 0, 0xFFFFFFFFu}));
  storage::DrawBitmapScaled(dst, QRect(0, 0, 2, 2), core::LayerBitmap());
  core::LayerBitmap empty;
  storage::DrawBitmapScaled(empty, QRect(0, 0, 2, 2), white);
  EXPECT_TRUE(empty.Empty());
}

}  // namespace
