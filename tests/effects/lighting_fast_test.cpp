#include "render/effects/lighting_fast.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace render {
namespace {

using Pixels = std::vector<uint32_t>;

// A layer-like buffer: an opaque disc and an opaque bar (uniform windows), antialiased
// rims of partial alpha, and transparent surroundings with stray colour bytes.
Pixels Layer(int32_t w, int32_t h, uint32_t seed) {
  std::mt19937 rng(seed);
  Pixels p(static_cast<size_t>(w) * h);
  const float cx = w * 0.45f, cy = h * 0.55f, rr = std::min(w, h) * 0.3f;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      uint32_t a = d < rr - 1 ? 255u : d < rr + 1 ? static_cast<uint32_t>(rng() & 0xFFu) : 0u;
      if (y > h * 3 / 4 && x > w / 5) a = 255u;
      p[static_cast<size_t>(y) * w + x] = a << 24 | (rng() & 0x00FFFFFFu);
    }
  }
  return p;
}

LightingParams Params(int32_t lightDeg, int32_t edgeDeg, int32_t specular, int32_t offset, int32_t density) {
  LightingParams p;
  p.light = DirectionVector(lightDeg);
  p.edge = DirectionVector(edgeDeg);
  p.specularDensity = specular;
  p.edgeOffset = offset;
  p.edgeDensity = density;
  return p;
}

TEST(LightingPassFast, EqualsTheReferenceOnLayerShapes) {
  struct Case {
    int32_t w, h;
    LightingParams p;
  };
  const std::vector<Case> cases = {
      {64, 64, Params(0, 0, 0, 5, 100)},         // edge highlight only, r = 1
      {96, 80, Params(30, 135, 40, 12, 70)},     // both terms, own edge direction, r = 4
      {96, 80, Params(-45, -45, 0, 20, -150)},   // negative density beyond 100
      {40, 30, Params(90, 200, 100, 300, 100)},  // r = 45: window larger than the buffer
      {50, 50, Params(0, 0, 100, 0, 100)},       // r = 0: no edge term
      {1, 1, Params(10, 10, 50, 400, 100)},      // one pixel
      {7, 90, Params(270, 1, 25, 50, 60)},       // narrow buffer
  };
  uint32_t seed = 3;
  for (const Case& c : cases) {
    const Pixels in = Layer(c.w, c.h, seed++);
    Pixels expected = in, actual = in;
    LightingPass(expected.data(), c.w, c.h, c.p);
    LightingPassFast(actual.data(), c.w, c.h, c.p);
    EXPECT_EQ(actual, expected) << c.w << "x" << c.h << " offset " << c.p.edgeOffset;
  }
}

// Random alphas everywhere: the mixed-window path with every weight and truncation.
TEST(LightingPassFast, EqualsTheReferenceOnNoise) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int32_t w = 1 + static_cast<int32_t>(rng() % 50), h = 1 + static_cast<int32_t>(rng() % 50);
    Pixels in(static_cast<size_t>(w) * h);
    for (uint32_t& p : in) {
      const uint32_t kind = rng() % 4;
      p = kind == 0 ? (rng() & 0x00FFFFFFu) : kind == 1 ? (rng() | 0xFF000000u) : rng();
    }
    const LightingParams p =
        Params(static_cast<int32_t>(rng() % 720) - 360, static_cast<int32_t>(rng() % 360),
               static_cast<int32_t>(rng() % 201) - 100, static_cast<int32_t>(rng() % 120),
               static_cast<int32_t>(rng() % 401) - 200);
    Pixels expected = in, actual = in;
    LightingPass(expected.data(), w, h, p);
    LightingPassFast(actual.data(), w, h, p);
    ASSERT_EQ(actual, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace render
