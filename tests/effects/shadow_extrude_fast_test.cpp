#include "render/effects/shadow_extrude_fast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "render/effects/drop_shadow.h"
#include "render/effects/light_vector.h"
#include "render/effects/shadow_extrude_pixel.h"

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

// Shapes whose "Line" shadow leaves out most copies: a ring (a hole the copies cross), bars
// (many edges in a row) and a soft disc (alphas below 255 everywhere, which settle nothing).
Pixels Shape(int32_t w, int32_t h, int32_t kind, uint32_t seed) {
  std::mt19937 rng(seed);
  Pixels p(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const float d = std::hypot(x - w * 0.45f, y - h * 0.4f);
      uint32_t a = 0;
      if (kind == 0)
        a = d > 8 && d < 18 ? 255u : std::fabs(d - 8) < 1 || std::fabs(d - 18) < 1 ? rng() & 0xFFu : 0u;
      if (kind == 1) a = x > 6 && x < w - 20 && y > 10 && y < 30 && x % 7 < 4 ? 255u : 0u;
      if (kind == 2) a = d < 15 ? static_cast<uint32_t>(250 - d * 10) : 0u;
      p[static_cast<size_t>(y) * w + x] = a << 24 | (rng() & 0x00FFFFFFu);
    }
  }
  return p;
}

// Long "Line" shadows over parts of frames placed far from the frame's origin (positions
// round there to eighths of a pixel), at every gradation that decides how copies compare.
TEST(ShadowExtrudeFast, LongLineShadowsEqualTheReference) {
  const int32_t w = 72, h = 56;
  uint32_t seed = 40;
  for (int32_t kind = 0; kind < 3; ++kind) {
    for (const float gradate : {0.0f, 55.0f, 100.0f, 160.0f, -30.0f}) {
      for (const int32_t dir : {-45, 10, 100, 200}) {
        for (const int32_t origin : {0, 3, (1 << 20) - 200}) {
          const Pixels in = Shape(w, h, kind, seed++);
          const LightVector d = DirectionVector(dir);
          const float offset = 9.0f + static_cast<float>(seed % 30);
          ExtrudeSetup setup = MakeExtrudeSetup(kShadowLine, gradate, offset, d.dx, d.dy, 90);
          setup.originX = origin;
          setup.originY = origin / 2;
          Pixels expected(in.size()), actual(in.size(), 7u);
          for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
              expected[static_cast<size_t>(y) * w + x] = ExtrudedAlpha(in.data(), w, h, x, y, setup) << 24;
          ShadowExtrudeFast(actual.data(), in.data(), w, h, kShadowLine, gradate, offset, d.dx, d.dy, 90, 0,
                            setup.originX, setup.originY, 3);
          ASSERT_EQ(actual, expected) << "shape " << kind << " gradate " << gradate << " dir " << dir
                                      << " origin " << origin << " offset " << offset;
        }
      }
    }
  }
}

}  // namespace
}  // namespace render
