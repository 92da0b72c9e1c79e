#include "render/effects/downsample.h"

#include <gtest/gtest.h>

#include "effects/kernel_forms.h"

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

// The fast reduction equals the plain loop, by each factor, on pixels of every kind (any
// alpha, transparent ones with colour), with strides wider than the blocks; and its
// division is exact for every sum a block can give.
TEST(Downsample, FastBlocksEqualThePlainLoop) {
  for (uint32_t n = 1; n <= 16; ++n)
    for (uint32_t s = 0; s <= 16 * 255; ++s) ASSERT_EQ(DivideBlockSum(s, n), s / n) << s << " / " << n;
  uint32_t seed = 99;
  // Rows of 7 outputs (shorter than the many-lane forms take at once) and of 37 (two runs of
  // sixteen and the rest).
  for (const int32_t outW : {7, 37})
    for (const int32_t f : {1, 2, 4, 5}) {
      const int32_t outH = 5, stride = outW * f + 3;
      std::vector<uint32_t> src(static_cast<size_t>(stride) * outH * f);
      for (uint32_t& p : src) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t kind = seed >> 29;
        p = kind < 2 ? seed & 0x00FFFFFFu : kind < 4 ? seed | 0xFF000000u : seed;
      }
      std::vector<uint32_t> literal(static_cast<size_t>(outW + 2) * outH, 1u);
      DownsampleBlocksLiteral(src.data(), stride, literal.data(), outW + 2, outW, outH, f);
      for (const KernelTable* form : KernelForms()) {
        std::vector<uint32_t> fast(literal.size(), 1u);
        form->downsampleBlocks(src.data(), stride, fast.data(), outW + 2, outW, outH, f);
        EXPECT_EQ(fast, literal) << form->name << ", f " << f << ", " << outW << " wide";
      }
    }
}

}  // namespace
}  // namespace render
