#include "render/effects/shadow_extrude_fast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "render/effects/drop_shadow.h"
#include "render/effects/light_vector.h"

namespace render {
namespace {

using Pixels = std::vector<uint32_t>;

// A small antialiased blob somewhere in the frame (or nothing), so that most of the
// frame lies outside the reach of the shadow.
Pixels Blob(int32_t w, int32_t h, float cx, float cy, float r, uint32_t seed) {
  std::mt19937 rng(seed);
  Pixels p(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const float d = std::hypot(x - cx, y - cy);
      const uint32_t a = d < r - 1 ? 255u : d < r + 1 ? (rng() & 0xFFu) : 0u;
      p[static_cast<size_t>(y) * w + x] = a << 24 | (rng() & 0x00FFFFFFu);
    }
  }
  return p;
}

TEST(ShadowExtrudeFast, EqualsTheReference) {
  struct Case {
    int32_t w, h;
    float cx, cy, r;
    int32_t type, dir;
    float gradate, offset;
    int32_t density;
    uint32_t colour;
  };
  const std::vector<Case> cases = {
      {64, 48, 20, 20, 8, kShadowSpot, -45, 100, 6.4f, 60, 0},
      {64, 48, 60, 5, 10, kShadowSpot, 135, 100, 9.7f, 100, 0x00FFFFFFu},  // blob at the edge
      {64, 48, 30, 30, 6, kShadowLine, 30, 100, 12.5f, 80, 0},
      {64, 48, 30, 30, 6, kShadowLine, 200, 40, 7.0f, 250, 0},   // density beyond 100
      {40, 40, 10, 30, 5, kShadowLine, 0, 100, -6.0f, 50, 0},    // negative offset
      {40, 40, 20, 20, 4, kShadowSpot, 90, 100, 300.0f, 70, 0},  // shadow leaves the frame
      {30, 20, 15, 10, 0, kShadowSpot, -45, 100, 3.0f, 50, 0},   // transparent layer
      {50, 30, 25, 15, 30, kShadowLine, -60, -50, 4.0f, 90, 0},  // layer fills the frame
  };
  uint32_t seed = 11;
  for (const Case& c : cases) {
    const Pixels in = Blob(c.w, c.h, c.cx, c.cy, c.r, seed++);
    const LightVector d = DirectionVector(c.dir);
    Pixels expected(in.size(), 1u), actual(in.size(), 2u);
    ShadowExtrude(expected.data(), in.data(), c.w, c.h, c.type, c.gradate, c.offset, d.dx, d.dy, c.density,
                  c.colour);
    ShadowExtrudeFast(actual.data(), in.data(), c.w, c.h, c.type, c.gradate, c.offset, d.dx, d.dy, c.density,
                      c.colour);
    EXPECT_EQ(actual, expected) << "dir " << c.dir << " offset " << c.offset << " type " << c.type;
  }
}

}  // namespace
}  // namespace render
