#include "render/effects/box_filter_fast.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace render {
namespace {

// Random sources (runs of transparent pixels with stray colour bytes among opaque and
// partly transparent ones) sampled at random positions, inside, on and beyond the edges.
TEST(BoxFilterTable, EqualsSampleBox) {
  std::mt19937 rng(9);
  for (int round = 0; round < 20; ++round) {
    const int32_t w = 1 + static_cast<int32_t>(rng() % 60), h = 1 + static_cast<int32_t>(rng() % 60);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i / 7) % 3 == 0 ? (rng() & 0x00FFFFFFu) : rng();
    const SourceView src{px.data(), w, h};
    const BoxFilterTable table(src);
    for (int k = 0; k < 300; ++k) {
      const int32_t r = 2 + static_cast<int32_t>(rng() % 9);
      const double qx = (static_cast<double>(rng() % 10000) / 10000.0) * (w + 30) - 15;
      const double qy = (static_cast<double>(rng() % 10000) / 10000.0) * (h + 30) - 15;
      ASSERT_EQ(table.Sample(qx, qy, r), SampleBox(src, qx, qy, r)) << w << "x" << h << " r " << r;
    }
    EXPECT_EQ(table.Sample(1e300, -1e300, 3), SampleBox(src, 1e300, -1e300, 3));
  }
}

TEST(BoxFilterTable, UsedOnlyWhereItPays) {
  std::vector<uint32_t> px(256 * 256, 0xFF000000u);
  const SourceView src{px.data(), 256, 256};
  EXPECT_TRUE(BoxFilterTable::Worthwhile(src, 2, 64, 64));    // 4x reduction of a frame
  EXPECT_FALSE(BoxFilterTable::Worthwhile(src, 1, 64, 64));   // bilinear
  EXPECT_FALSE(BoxFilterTable::Worthwhile(src, 11, 64, 64));  // thinned taps
  EXPECT_FALSE(BoxFilterTable::Worthwhile(src, 2, 4, 4));     // too few samples
  EXPECT_FALSE(BoxFilterTable::Worthwhile(SourceView{}, 2, 64, 64));
}

}  // namespace
}  // namespace render
