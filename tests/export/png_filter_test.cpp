#include "export/png_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Rows of many widths (the first pixel, whole blocks of sixteen bytes and tails of every
// length) made so that each filter type wins some of them: noise, flat runs, vertical
// repeats, horizontal ramps and diagonal gradients, over rows above of the same kinds.
TEST(PngFilter, TheFastFilterChoosesAndWritesWhatTheReferenceDoes) {
  std::mt19937 rng(7);
  int chosen[5] = {};
  for (const size_t pixels : {1, 2, 3, 4, 5, 7, 8, 16, 17, 33, 130}) {
    const size_t n = pixels * 4;
    for (int trial = 0; trial < 60; ++trial) {
      std::vector<uint8_t> prev(n), cur(n);
      const int kind = trial % 6;
      for (size_t i = 0; i < n; ++i) {
        prev[i] = static_cast<uint8_t>(trial % 3 == 0 ? 0 : rng());
        switch (kind) {
          case 0:  // noise
            cur[i] = static_cast<uint8_t>(rng());
            break;
          case 1:  // flat
            cur[i] = static_cast<uint8_t>(i % 4 * 60);
            break;
          case 2:  // the row above, nearly
            cur[i] = static_cast<uint8_t>(prev[i] + rng() % 3);
            break;
          case 3:  // a ramp along the row
            cur[i] = static_cast<uint8_t>(i / 4 * 9 + i % 4);
            break;
          case 4:  // halfway between left and above
            cur[i] = static_cast<uint8_t>(((i >= 4 ? cur[i - 4] : 0) + prev[i]) / 2 + rng() % 2);
            break;
          default:  // a gradient in both directions
            cur[i] = static_cast<uint8_t>(prev[i] + (i >= 4 ? cur[i - 4] - prev[i - 4] : 0) + rng() % 2);
            break;
        }
      }
      std::vector<uint8_t> expected(n + 1), actual(n + 1);
      exports::FilterRowReference(cur.data(), prev.data(), n, expected.data());
      exports::FilterRow(cur.data(), prev.data(), n, actual.data());
      ASSERT_EQ(actual, expected) << pixels << " pixels, trial " << trial;
      ++chosen[expected[0]];
    }
  }
  for (int type = 0; type <= 4; ++type) EXPECT_GT(chosen[type], 0) << "filter type " << type;
}

}  // namespace
