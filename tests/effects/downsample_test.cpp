#include "render/effects/downsample.h"

#include <gtest/gtest.h>

namespace render {
namespace {

TEST(Downsample, AveragesOnlyTheNonTransparentPixelsOfEachBlock) {
  // 8 x 4 raster reduced by 4 into 2 x 1.
  core::LayerBitmap src;
  ASSERT_TRUE(src.Allocate(8, 4));
  // Block 0: a single opaque red pixel among transparent ones -> opaque red.
  src.At(2, 1) = 0xFFFF0000u;
  // Block 1: two pixels, alphas 255 and 100, colours 0x10 and 0x21 -> 177, 0x18.
  src.At(4, 0) = 0xFF101010u;
  src.At(7, 3) = 0x64212121u;
  src.At(5, 2) = 0x00FFFFFFu;  // transparent: ignored though it has colour
  const core::LayerBitmap out = Downsample(src, 4);
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  EXPECT_EQ(out.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(out.At(1, 0), 0xB1181818u);
}

TEST(Downsample, EmptyBlockIsTransparentBlack) {
  core::LayerBitmap src;
  ASSERT_TRUE(src.Allocate(2, 2));
  src.Fill(0x00ABCDEFu);
  src.At(1, 1) = 0x80123456u;
  EXPECT_EQ(Downsample(src, 2).At(0, 0), 0x80123456u);
  // Factor 1 copies, except that transparent pixels become transparent black.
  EXPECT_EQ(Downsample(src, 1).pixels, (std::vector<uint32_t>{0, 0, 0, 0x80123456u}));
  src.At(1, 1) = 0;
  EXPECT_EQ(Downsample(src, 2).At(0, 0), 0u);
}

}  // namespace
}  // namespace render
