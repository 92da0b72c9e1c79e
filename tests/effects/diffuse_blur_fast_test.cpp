#include "render/effects/diffuse_blur_fast.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/effects/diffuse_blur.h"

namespace render {
namespace {

using Pixels = std::vector<uint32_t>;

// Blobs of opaque, half and transparent pixels (transparent ones with stray colour bytes,
// which must not count) so that windows of every kind occur.
Pixels RandomShape(int32_t w, int32_t h, uint32_t seed) {
  std::mt19937 rng(seed);
  Pixels p(static_cast<size_t>(w) * h);
  const int32_t cx = w / 2, cy = h / 2, rr = std::max(1, std::min(w, h) / 3);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t rgb = rng() & 0x00FFFFFFu;
      const int32_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      uint32_t a = d2 < rr * rr ? 255u : 0u;
      if (rng() % 7 == 0) a = rng() & 0xFFu;
      p[static_cast<size_t>(y) * w + x] = a << 24 | rgb;
    }
  }
  return p;
}

TEST(DiffuseBlurFast, EqualsTheReferenceOnRandomBuffers) {
  struct Case {
    int32_t w, h, diffuse, shiftX, shiftY;
    uint32_t edge;
    bool limit;
  };
  const std::vector<Case> cases = {
      {1, 1, 100, 0, 0, 0u, false},              // one pixel
      {8, 3, 100, 0, 0, 0u, false},              // r = 1, window taller than the buffer
      {40, 30, 30, 0, 0, 0u, false},             // drop shadow: r = 1
      {64, 48, 100, 0, 0, 0u, false},            // r = 8
      {64, 48, 100, 5, -3, 0xFF102030u, true},   // inside shadow: shifted, opaque edge, limit
      {64, 48, 60, -70, 2, 0xCC405060u, true},   // shift beyond the width: only edge columns
      {33, 17, 1000, 0, 0, 0x00FFFFFFu, false},  // r = 40 > both sides
      {50, 20, 0, 3, 4, 0xFF00FF00u, true},      // r = 0: a shifted copy
      {16, 16, 100, 2000000000, -2000000000, 0xFFFFFFFFu, false},  // far shifts
      {24, 9, -50, 1, 1, 0u, false},                               // negative diffuse counts as 0
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const Pixels in = RandomShape(c.w, c.h, seed++);
    const Pixels limit = RandomShape(c.w, c.h, seed++);
    Pixels expected(in.size(), 0xDEADBEEFu), actual(in.size(), 0xBADF00Du);
    const uint32_t* lim = c.limit ? limit.data() : nullptr;
    DiffuseBlur(expected.data(), in.data(), lim, c.edge, c.shiftX, c.shiftY, c.w, c.h, c.diffuse);
    DiffuseBlurFast(actual.data(), in.data(), lim, c.edge, c.shiftX, c.shiftY, c.w, c.h, c.diffuse);
    EXPECT_EQ(actual, expected) << c.w << "x" << c.h << " diffuse " << c.diffuse << " shift " << c.shiftX
                                << "," << c.shiftY;
  }
}

// Fully random pixels on many small sizes and radii, shifts within and beyond the buffer.
TEST(DiffuseBlurFast, EqualsTheReferenceOnNoise) {
  std::mt19937 rng(42);
  for (int round = 0; round < 60; ++round) {
    const int32_t w = 1 + static_cast<int32_t>(rng() % 40), h = 1 + static_cast<int32_t>(rng() % 40);
    Pixels in(static_cast<size_t>(w) * h);
    for (uint32_t& p : in) p = rng() % 3 == 0 ? (rng() & 0x00FFFFFFu) : rng();
    const int32_t diffuse = static_cast<int32_t>(rng() % 500);
    const int32_t sx = static_cast<int32_t>(rng() % 61) - 30, sy = static_cast<int32_t>(rng() % 61) - 30;
    const uint32_t edge = rng() % 2 == 0 ? 0u : rng();
    Pixels expected(in.size()), actual(in.size());
    DiffuseBlur(expected.data(), in.data(), nullptr, edge, sx, sy, w, h, diffuse);
    DiffuseBlurFast(actual.data(), in.data(), nullptr, edge, sx, sy, w, h, diffuse);
    ASSERT_EQ(actual, expected) << "round " << round;
  }
}

TEST(DiffuseBlurFast, NullOrEmptyBuffersWriteNothing) {
  Pixels out(4, 7u);
  const Pixels in(4, 0xFFFFFFFFu);
  DiffuseBlurFast(out.data(), nullptr, nullptr, 0, 0, 0, 2, 2, 100);
  DiffuseBlurFast(out.data(), in.data(), nullptr, 0, 0, 0, 0, 2, 100);
  DiffuseBlurFast(nullptr, in.data(), nullptr, 0, 0, 0, 2, 2, 100);
  EXPECT_EQ(out, Pixels(4, 7u));
}

}  // namespace
}  // namespace render
